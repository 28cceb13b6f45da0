// The library's registered names and the handlers they call. An entry's index in g_commandTable is
// the function code under which its name is registered and under which the host calls it back, so
// the order of the table is part of the library's interface.
#pragma once

#include <sds.h>

// A handler takes the call's argument list (null for a command) and returns a status code;
// STATUS_OK is answered LINK_OK, every other status LINK_ERROR. The list belongs to the
// dispatcher, which releases it after the handler has returned.
extern "C" typedef int (*CommandHandler)(ResultBuffer* args);

struct CommandTableEntry {
    const char* name;
    CommandHandler handler;
};

enum { COMMAND_TABLE_SIZE = 99 };

extern const CommandTableEntry g_commandTable[COMMAND_TABLE_SIZE];

// The handlers, each named after the first of its registered names ("C:-xlist" gives
// C_minus_xlist). Each command family defines its own in its folder.
extern "C" {
// Layer tools.
int c_layer_close(ResultBuffer* args); // c:layer_close, c:layoff
int c_layoffex(ResultBuffer* args);    // c:layoffex, c:layer_closeex
int c_layeroff(ResultBuffer* args);
int c_layer_freezen(ResultBuffer* args);  // c:layer_freezen, c:layfrz
int c_layer_lock(ResultBuffer* args);     // c:layer_lock, c:laylck
int c_layer_unlock(ResultBuffer* args);   // c:layer_unlock, c:layulk
int c_layer_openall(ResultBuffer* args);  // c:layer_openall, c:layopa, c:layon
int c_layer_thrawall(ResultBuffer* args); // c:layer_thrawall, c:laytha, c:laythw
int c_layiso(ResultBuffer* args);
int c_layuniso(ResultBuffer* args);
int c_layonex(ResultBuffer* args);
int c_lman(ResultBuffer* args);
int c_laymrg(ResultBuffer* args);
int c_laydel(ResultBuffer* args);
int c_laywalk(ResultBuffer* args);
int c_copytolayer(ResultBuffer* args);
int C_pchc(ResultBuffer* args);
int C_tcsz(ResultBuffer* args);
int C_tcyd(ResultBuffer* args);
int C_LAYMCH(ResultBuffer* args);
int C_LAYCUR(ResultBuffer* args);

// Text tools.
int c_textfit(ResultBuffer* args);
int c_textmask(ResultBuffer* args);
int c_textunmask(ResultBuffer* args);
int c_txt2mtxt(ResultBuffer* args);
int c_tjust(ResultBuffer* args);
int c_torient(ResultBuffer* args);
int c_tcircle(ResultBuffer* args);
int c_tcount(ResultBuffer* args);
int c_tcase(ResultBuffer* args);
int C_wjsr(ResultBuffer* args);
int C_ttl2(ResultBuffer* args);
int C_ccoff(ResultBuffer* args);
int C_wzoff(ResultBuffer* args);
int C_chla(ResultBuffer* args);
int C_hzcf(ResultBuffer* args);
int C_wzdd(ResultBuffer* args);
int C_chgsty(ResultBuffer* args);
int C_chgtxt(ResultBuffer* args);
int C_TxtHei(ResultBuffer* args);
int C_TxtWid(ResultBuffer* args);
int C_TxtAng(ResultBuffer* args);
int C_TxtPos(ResultBuffer* args);

// Block, attribute, dimension and annotation tools.
int c_attout(ResultBuffer* args);
int c_attin(ResultBuffer* args);
int c_blocktoxref(ResultBuffer* args);
int c_blockreplace(ResultBuffer* args);
int c_qlattach(ResultBuffer* args);
int c_qldetachset(ResultBuffer* args);
int c_qlattachset(ResultBuffer* args);
int c_dimex(ResultBuffer* args);
int c_dimim(ResultBuffer* args);
int c_dimreassoc(ResultBuffer* args);
int c_dimfix(ResultBuffer* args);
int c_vxzzbd2(ResultBuffer* args); // c:vxzzbd2, C:vxzzbd
int c_groupunname(ResultBuffer* args);
int C_groupexplode(ResultBuffer* args);
int C_chgdimtxt(ResultBuffer* args);
int C_dimupdate(ResultBuffer* args);
int C_BURST(ResultBuffer* args);
int C_xdata(ResultBuffer* args);
int C_xlist(ResultBuffer* args);
int C_minus_xlist(ResultBuffer* args);
int C_XDLIST(ResultBuffer* args);
int C_ncopy(ResultBuffer* args);
int C_btrim(ResultBuffer* args);
int C_bextend(ResultBuffer* args);
int dlg_zzbd(ResultBuffer* args);
int dlg_zzbd_setval(ResultBuffer* args);

// Drawing and editing tools.
int c_mocoro(ResultBuffer* args);
int c_copym(ResultBuffer* args);
int c_exoffset(ResultBuffer* args);
int c_breakline(ResultBuffer* args);
int c_revcloud(ResultBuffer* args);
int c_spline2line(ResultBuffer* args);
int c_mkltype(ResultBuffer* args);
int C_ArcSum(ResultBuffer* args);
int C_changeZ(ResultBuffer* args);
int C_mpedit(ResultBuffer* args);
int C_extrim(ResultBuffer* args);

// Selection and settings tools.
int c_getsel(ResultBuffer* args);
int c_aliasedit(ResultBuffer* args);
int c_sysvdlg(ResultBuffer* args);
int C_filter(ResultBuffer* args);

// LISP functions of the runtime.
int vorlSetRegLocalStr(ResultBuffer* args);
int vorlMakeErrorPath(ResultBuffer* args);
int vx_str_to_list(ResultBuffer* args);
int vx_get_yes_no(ResultBuffer* args);
int vx_GetEntityExt(ResultBuffer* args);
}
