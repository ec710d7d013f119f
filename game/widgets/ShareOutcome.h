#pragma once

// What became of a share, as the platform's share handler reports it.
enum class ShareOutcome {
    SAVED,          // kept on this device (the desktop's shares folder)
    SENT,           // handed to another app or the system's share sheet
    NOT_AVAILABLE,  // the channel can't be reached here
    FAILED,         // the picture or the platform failed
};
