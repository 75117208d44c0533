// Resource ids of the window library: the message dialog templates, their controls and the program icon.
#pragma once

#define WRC_ICON_PROGRAM 20
// Named by the main window as its small icon but not in the resources: the system shrinks the
// large icon.
#define WRC_ICON_PROGRAM_SMALL 23

#define WRC_DLG_ERROR 100
#define WRC_DLG_YES_NO 101
#define WRC_DLG_YES_NO_ALL 102
#define WRC_DLG_YES_NO_CANCEL 103
#define WRC_DLG_NOTICE 104

// Controls of the message dialogs; the buttons carry the standard command values.
#define WRC_ID_TEXT 100
#define WRC_ID_YES 1
#define WRC_ID_CANCEL 2
#define WRC_ID_ALL 6
#define WRC_ID_NO 7
