// The host's C programming interface, as the library sees it. The emulated host implements every
// function declared here; libraries loaded by the host leave them undefined and get them from the
// executable that loads them.
#pragma once

#include <windef.h>

#include <cstddef>
#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

// A point of three doubles; two-dimensional points use x and y. Angles are in radians.
typedef double Point3[3];

// A 4 x 4 transformation, row by row; a point is a column vector, a displacement stands in the last column.
typedef double TransformMatrix[4][4];

// Names of drawing objects and selection sets: two 32-bit words given by the host. For entities
// the first word is the object's slot and the second its drawing's id.
typedef struct EntityName {
    int32_t word[2];
} EntityName;
typedef struct SelectionSetName {
    int32_t word[2];
} SelectionSetName;

// A node of the host's value lists. In entity, table, filter and extended-data lists the type
// code is the drawing format's group code; elsewhere it is one of the TYPE_ codes below.
typedef struct ResultBuffer {
    struct ResultBuffer* next;
    int16_t type;
    union {
        double real;
        Point3 point;
        int16_t integer;
        char* string;
        int32_t longInteger;
        EntityName name;
        SelectionSetName selection;
    } value;
} ResultBuffer;

// Result type codes.
enum {
    TYPE_NONE = 5000,
    TYPE_REAL = 5001,
    TYPE_POINT = 5002,
    TYPE_SHORT = 5003,
    TYPE_ANGLE = 5004,
    TYPE_STRING = 5005,
    TYPE_ENAME = 5006,
    TYPE_SELSET = 5007,
    TYPE_ORIENT = 5008,
    TYPE_POINT3D = 5009,
    TYPE_LONG = 5010,
    TYPE_VOID = 5014,
    TYPE_LIST_BEGIN = 5016,
    TYPE_LIST_END = 5017,
    TYPE_DOTTED = 5018,
    TYPE_NIL = 5019,
    TYPE_GROUP0 = 5020,
    TYPE_T = 5021
};

// Status codes.
enum {
    STATUS_OK = 5100,
    STATUS_NONE = 5000,
    STATUS_ERROR = -5001,
    STATUS_CANCEL = -5002,
    STATUS_REJECT = -5003,
    STATUS_FAIL = -5004,
    STATUS_KEYWORD = -5005
};

// Request codes of sds_link and the replies the library gives.
enum { REQUEST_LOAD = 100, REQUEST_UNLOAD = 101, REQUEST_CALL = 102 };
enum { LINK_OK = 1, LINK_ERROR = 3 };

// The longest text the host gives as an answer to sds_getstring, sds_getkword and sds_getinput, and
// the longest path of sds_findfile, terminating zero included. Callers pass buffers of at least this size.
enum { SDS_MAX_ANSWER = 512 };

typedef int (*DragCallback)(Point3 cursor, TransformMatrix matrix);

// Request loop and registration.
int SDS_GetGlobals(char* appName, HWND* mainWindow, HINSTANCE* instance);
int sds_init(int argc, char* argv[]);
int sds_link(int status);
int sds_defun(const char* name, int code);
int sds_getfuncode(void);
ResultBuffer* sds_getargs(void);
int sds_fail(const char* message);
void sds_exit(int status);
int sds_retvoid(void);
int sds_retnil(void);
int sds_rett(void);
int sds_retlist(const ResultBuffer* list);

// Output.
int sds_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int sds_prompt(const char* text);
int sds_alert(const char* text);

// Value lists and the host's heap.
ResultBuffer* sds_newrb(int type);
int sds_relrb(ResultBuffer* list);
ResultBuffer* sds_buildlist(int type, ...);
void* sds_malloc(size_t size);
void sds_free(void* block);

// Entities, tables, dictionaries and extended data.
ResultBuffer* sds_entget(const EntityName* entity);
ResultBuffer* sds_entgetx(const EntityName* entity, const ResultBuffer* applications);
int sds_entmod(const ResultBuffer* list);
int sds_entmake(const ResultBuffer* list);
int sds_entmakex(const ResultBuffer* list, EntityName* result);
int sds_entdel(const EntityName* entity);
int sds_entnext(const EntityName* entity, EntityName* next);
int sds_entlast(EntityName* result);
int sds_entupd(const EntityName* entity);
int sds_handent(const char* handle, EntityName* result);
ResultBuffer* sds_tblsearch(const char* table, const char* name, int setNext);
ResultBuffer* sds_tblnext(const char* table, int rewind);
int sds_tblobjname(const char* table, const char* name, EntityName* result);
int sds_namedobjdict(EntityName* result);
ResultBuffer* sds_dictsearch(const EntityName* dictionary, const char* key, int setNext);
int sds_regapp(const char* application);
int sds_xdsize(const ResultBuffer* list, int32_t* size);
int sds_xdroom(const EntityName* entity, int32_t* room);
int sds_snvalid(const char* name, int allowPipe);
char* sds_xstrcase(char* text);

// System variables.
int sds_getvar(const char* name, ResultBuffer* result);
int sds_setvar(const char* name, const ResultBuffer* value);

// User input.
int sds_initget(int flags, const char* keywords);
int sds_getinput(char* result);
int sds_getkword(const char* prompt, char* result);
int sds_getstring(int spacesAllowed, const char* prompt, char* result);
int sds_getpoint(const Point3 base, const char* prompt, Point3 result);
int sds_getcorner(const Point3 base, const char* prompt, Point3 result);
int sds_getdist(const Point3 base, const char* prompt, double* result);
int sds_getangle(const Point3 base, const char* prompt, double* result);
int sds_getreal(const char* prompt, double* result);
int sds_getint(const char* prompt, int* result);
int sds_entsel(const char* prompt, EntityName* entity, Point3 point);
int sds_nentselp(const char* prompt, EntityName* entity, Point3 point, int usePickPoint,
                 TransformMatrix matrix, ResultBuffer** containers);
int sds_getfiled(const char* title, const char* defaultName, const char* extension, int flags,
                 ResultBuffer* result);
int sds_grread(int track, int* type, ResultBuffer* result);
int sds_draggen(const SelectionSetName* selection, const char* prompt, int cursor, DragCallback callback,
                Point3 result);
int sds_grdraw(const Point3 from, const Point3 to, int color, int highlight);
int sds_redraw(const EntityName* entity, int mode);
int sds_invoke(const ResultBuffer* arguments, ResultBuffer** result);
int sds_help(const char* file, const char* topic, int command);
HWND sds_getmainhwnd(void);
int sds_vports(ResultBuffer** result);
// Gives the full path of a file found in the drawing's folder, the host's folder or the search path;
// result holds SDS_MAX_ANSWER bytes, and a longer path counts as not found.
int sds_findfile(const char* name, char* result);

// Selection sets.
int sds_ssget(const char* mode, const void* first, const void* second, const ResultBuffer* filter,
              SelectionSetName* result);
int sds_ssadd(const EntityName* entity, const SelectionSetName* selection, SelectionSetName* result);
int sds_ssdel(const EntityName* entity, const SelectionSetName* selection);
int sds_ssname(const SelectionSetName* selection, int32_t index, EntityName* result);
int sds_sslength(const SelectionSetName* selection, int32_t* length);
int sds_ssmemb(const EntityName* entity, const SelectionSetName* selection);
int sds_ssfree(const SelectionSetName* selection);
int sds_wcmatch(const char* text, const char* pattern);

// Host commands.
int sds_command(int type, ...);
int sds_cmd(const ResultBuffer* items);
int sds_sendmessage(const char* text);

// Geometry and conversions.
int sds_trans(const Point3 point, const ResultBuffer* from, const ResultBuffer* to, int displacement,
              Point3 result);
void sds_polar(const Point3 point, double angle, double distance, Point3 result);
double sds_angle(const Point3 from, const Point3 to);
double sds_distance(const Point3 from, const Point3 to);
int sds_inters(const Point3 from1, const Point3 to1, const Point3 from2, const Point3 to2, int onSegments,
               Point3 result);
int sds_osnap(const Point3 point, const char* modes, Point3 result);
int sds_textbox(const ResultBuffer* entity, Point3 lowerLeft, Point3 upperRight);
ResultBuffer* sds_spline2lwpolyline(const EntityName* spline, int vertexCount);
int sds_rtos(double value, int mode, int precision, char* result);
int sds_distof(const char* text, int mode, double* result);
int sds_angtos(double angle, int mode, int precision, char* result);
int sds_angtof(const char* text, int mode, double* result);
int sds_tolower(int c);
int sds_toupper(int c);
int sds_isupper(int c);
int sds_islower(int c);

#ifdef __cplusplus
}
#endif
