/*
 * Closes the device on destruction and sends every command with the notify window attached.
 */
#include "engine/sound/mci_device.h"

MciDevice::~MciDevice() { Send("close bgm"); }

MCIERROR MciDevice::Send(const std::string& command, char* reply, UINT replySize) {
    return mciSendStringA(command.c_str(), reply, replySize, notifyWindow_);
}
