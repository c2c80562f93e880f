// Transmit NMEA 2000 Frames: the NMEA 2000 messages the gateway sends.
#pragma once

#include "gui/tables/rule_table_editor.h"

namespace trelmar {

class TFTransmitNMEA : public TFRuleTableEditor
{
    Q_OBJECT
public:
    TFTransmitNMEA(Services& services, QWidget* parent);
    static const EditorLayout& layout();
};

} // namespace trelmar
