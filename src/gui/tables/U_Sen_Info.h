// Send CAN Frames Info: which byte of the EtherNet/IP output data fills each data byte of a sent CAN frame.
#pragma once

#include "gui/tables/byte_map_editor.h"

namespace trelmar {

class TF_Sen_Info : public TFByteMapEditor
{
    Q_OBJECT
public:
    TF_Sen_Info(Services& services, QWidget* parent);
};

} // namespace trelmar
