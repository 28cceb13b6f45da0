// The options of the coordinate annotation: their record, its packed form under "Dimcoor" in the
// host's "vorl.ini", and the options dialog that edits them.
#pragma once

#include <afx.h>
#include <sds.h>

#include <cstdint>

struct ZzbdSettings {
    int32_t precision = 1;      // decimals of the values
    int32_t abLabels = 0;       // 1: "A="/"B=" in place of "X="/"Y="
    int32_t xaBelow = 0;        // 1: the "X="/"A=" text is the lower one
    int32_t ordinaryCoords = 0; // 1: "X="/"A=" shows x; 0: it shows y (surveying)
    int32_t millimetres = 0;    // 1: values as drawn; 0: in metres (times 0.001)
    int32_t userCoords = 1;     // 1: values in the user system; 0: in the world system
    int32_t mouseDirection = 1; // 1: the side of the annotation is chosen with the mouse
    int32_t crossMark = 1;      // 1: a cross marks the point
    int32_t stretchLeader = 1;  // 1: while the side is chosen the annotation sits at the cursor
    int32_t leftSide = 0;       // the side step's state: mirrored to the left of the point
    int32_t aboveSide = 0;      // the side step's state: mirrored above the point
};

// The ini file of the annotation's keys: "exedir" followed by "vorl.ini".
CString AnnotationIniPath();

// The record as one integer. The precision is kept in two bits: above 3 it is stored as 3.
int32_t PackZzbdSettings(const ZzbdSettings& settings);
void UnpackZzbdSettings(int32_t packed, ZzbdSettings& settings);
// "Dimcoor" of section "VORLEXCMD" of the ini file ("3635" when missing) into the record. STATUS_OK.
int ReadZzbdSettings(CString iniPath, ZzbdSettings& settings);
// Writes the packed record as "Dimcoor".
void WriteZzbdSettings(const CString& iniPath, const ZzbdSettings& settings);
// Shows the options dialog over the host's window; on OK takes the choices into the record and
// writes "Dimcoor", on Cancel changes nothing. STATUS_OK.
int EditZzbdSettings(ZzbdSettings& settings);
