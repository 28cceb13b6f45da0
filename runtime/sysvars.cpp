// Typed access to the host's system variables.
#include <toolbelt/sysvars.h>

#include <cstring>

namespace {

// Reads a variable into a local record; a string the host handed out with a record of another
// type than the caller wants is released at once.
bool ReadVariable(const char* name, int wantedType, ResultBuffer& record) {
    if (sds_getvar(name, &record) != STATUS_OK)
        return false;
    // On a match a string stays with the record, and the caller has to free it.
    if (record.type == wantedType)
        return true;
    if (record.type == TYPE_STRING)
        sds_free(record.value.string);
    return false;
}

// Takes over the record and releases it after the write. A null record, left by a failed
// allocation in the setters, writes nothing.
int WriteVariable(const char* name, ResultBuffer* record) {
    if (record) {
        sds_setvar(name, record);
        sds_relrb(record);
    }
    return STATUS_OK;
}

} // namespace

int GetSysVarString(const char* name, CString& out) {
    ResultBuffer record = {};
    if (!ReadVariable(name, TYPE_STRING, record))
        return STATUS_ERROR;
    // The text is copied before the host's string is freed; on failure `out` keeps its old value.
    out = record.value.string;
    sds_free(record.value.string);
    return STATUS_OK;
}

int SetSysVarString(const char* name, CString value) {
    ResultBuffer* record = sds_newrb(TYPE_STRING);
    if (record) {
        // The extra byte lets the copy take the terminator along.
        size_t size = static_cast<size_t>(value.GetLength()) + 1;
        record->value.string = static_cast<char*>(sds_malloc(size));
        if (record->value.string)
            std::memcpy(record->value.string, (LPCTSTR)value, size);
        else {
            // A record without its text must not reach the host, so it is released here and the
            // null tells WriteVariable to skip the write.
            sds_relrb(record);
            record = nullptr;
        }
    }
    return WriteVariable(name, record);
}

// STATUS_ERROR stands for a failed read or a variable of another type; CSysVarIntScope tests for
// it.
int GetSysVarInt(const char* name) {
    ResultBuffer record = {};
    if (!ReadVariable(name, TYPE_SHORT, record))
        return STATUS_ERROR;
    return record.value.integer;
}

int SetSysVarInt(const char* name, short value) {
    ResultBuffer* record = sds_newrb(TYPE_SHORT);
    if (record)
        record->value.integer = value;
    return WriteVariable(name, record);
}

double GetSysVarReal(const char* name) {
    ResultBuffer record = {};
    if (!ReadVariable(name, TYPE_REAL, record))
        return STATUS_ERROR;
    return record.value.real;
}

int SetSysVarReal(const char* name, double value) {
    ResultBuffer* record = sds_newrb(TYPE_REAL);
    if (record)
        record->value.real = value;
    return WriteVariable(name, record);
}

// `point` is left unchanged when the variable cannot be read or holds no point, so a caller that
// needs a default sets it beforehand.
int GetSysVarPoint(const char* name, Point3 point) {
    ResultBuffer record = {};
    if (sds_getvar(name, &record) != STATUS_OK)
        return STATUS_OK;
    if (record.type == TYPE_POINT || record.type == TYPE_POINT3D) {
        for (int axis = 0; axis < 3; ++axis)
            point[axis] = record.value.point[axis];
    } else if (record.type == TYPE_STRING)
        sds_free(record.value.string);
    return STATUS_OK;
}

int SetSysVarPoint(const char* name, const Point3 point) {
    ResultBuffer* record = sds_newrb(TYPE_POINT);
    if (record) {
        for (int axis = 0; axis < 3; ++axis)
            record->value.point[axis] = point[axis];
    }
    return WriteVariable(name, record);
}

// The old value is read in the initialiser list, before the body overwrites it. With "cmdecho" at
// 1, a scope that sets 0 saves 1 and puts 1 back at the end of the block, on early returns too.
CSysVarIntScope::CSysVarIntScope(const char* name, short value) : m_name(name), m_saved(GetSysVarInt(name)) {
    SetSysVarInt(name, value);
}

CSysVarIntScope::~CSysVarIntScope() {
    // Without a saved value there is nothing to restore.
    if (m_saved != STATUS_ERROR)
        SetSysVarInt(m_name, static_cast<short>(m_saved));
}
