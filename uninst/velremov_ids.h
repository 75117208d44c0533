// Resources and control ids of the uninstaller's window, shared by its program and resource file.
#pragma once

#define VELREMOV_DIALOG 1
#define VELREMOV_ICON_FILE 1
#define VELREMOV_ICON_PICTURE 2
#define VELREMOV_ICON_LARGE 3
#define VELREMOV_ICON_SMALL 4
#define VELREMOV_OK 1
#define VELREMOV_END 2
#define VELREMOV_STATUS 101
#define VELREMOV_LOG 102
#define VELREMOV_CLASS "UNINSTALL_CLASS_NAME"
