// The command environment guard.
#include <toolbelt/command_guard.h>

// Brackets a command between saved host settings and an undo group, the constructor and destructor
// mirroring each other. Both loops use an index into this list for the value and its read flag, so
// the three arrays stay in step. "cmdecho" must stay first, because the constructor takes the type
// of its quiet value from record 0.
const char* const CCommandGuard::kSavedNames[kSavedCount] = {"cmdecho",  "highlight", "PLINETYPE", "OSMODE",
                                                             "mirrtext", "dimzin",    "attmode",   "attdia"};

CCommandGuard::CCommandGuard() {
    for (int i = 0; i < kSavedCount; ++i)
        m_wasRead[i] = sds_getvar(kSavedNames[i], &m_saved[i]) == STATUS_OK;

    ResultBuffer quiet = {};
    quiet.type = m_wasRead[0] ? m_saved[0].type : static_cast<int16_t>(TYPE_SHORT);
    quiet.value.integer = 0;
    sds_setvar("cmdecho", &quiet);

    sds_command(TYPE_STRING, ".undo", TYPE_STRING, "g", 0);
    sds_command(TYPE_STRING, ".undo", TYPE_STRING, "a", TYPE_STRING, "off", TYPE_STRING, ".undo", TYPE_STRING,
                "g", 0);
}

CCommandGuard::~CCommandGuard() {
    // The groups close while echo is still off; restoring cmdecho first could make these undo
    // commands visible.
    sds_command(TYPE_STRING, ".undo", TYPE_STRING, "e", 0);
    sds_command(TYPE_STRING, ".undo", TYPE_STRING, "e", TYPE_STRING, ".undo", TYPE_STRING, "a", TYPE_STRING,
                "on", 0);
    // Only what was read is put back: an unread record holds nothing to restore.
    for (int i = 0; i < kSavedCount; ++i) {
        if (!m_wasRead[i])
            continue;
        sds_setvar(kSavedNames[i], &m_saved[i]);
        // A string value read by sds_getvar is owned here, so it is freed, but only after
        // sds_setvar has used it.
        if (m_saved[i].type == TYPE_STRING)
            sds_free(m_saved[i].value.string);
    }
    sds_retvoid();
}
