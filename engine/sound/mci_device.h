#pragma once
// The CD device "bgm" of the media control interface: its notify window, whether it is
// open, the music disc's drive and the last play command. Commands go out with the notify
// window, so a play with " notify" reports its end there as MM_MCINOTIFY.

#include <string>

#include "platform/audio/mci.h"

class MciDevice {
public:
    MciDevice() = default;
    MciDevice(const MciDevice&) = delete;
    MciDevice& operator=(const MciDevice&) = delete;
    // "close bgm".
    virtual ~MciDevice();

    // The window's MM_MCINOTIFY with its flags.
    virtual bool OnNotify(WPARAM flags) = 0;
    // True when the drive ("X:") holds the music disc.
    virtual bool IsMusicDisc(const std::string& drive) = 0;
    virtual bool Stop() = 0;

    void SetNotifyWindow(HWND window) { notifyWindow_ = window; }
    void SetDrive(std::string drive) { drive_ = std::move(drive); }
    const std::string& Drive() const { return drive_; }
    const std::string& LastPlayCommand() const { return lastPlay_; }

protected:
    // Sends a command with the notify window; the reply, when asked for, goes to reply.
    MCIERROR Send(const std::string& command, char* reply = nullptr, UINT replySize = 0);

    HWND notifyWindow_ = nullptr;
    bool open_ = false;
    std::string drive_;
    std::string lastPlay_;
};
