// Receive CAN Frames Info: where each data byte of a received CAN frame goes in the EtherNet/IP input data.
#pragma once

#include "gui/tables/byte_map_editor.h"

namespace trelmar {

class TF_Rec_Info : public TFByteMapEditor
{
    Q_OBJECT
public:
    TF_Rec_Info(Services& services, QWidget* parent);
};

} // namespace trelmar
