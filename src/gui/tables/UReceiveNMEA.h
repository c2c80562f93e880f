// Receive NMEA 2000 Frames: the NMEA 2000 messages the gateway takes from the bus.
#pragma once

#include "gui/tables/rule_table_editor.h"

namespace trelmar {

class TFReceiveNMEA : public TFRuleTableEditor
{
    Q_OBJECT
public:
    TFReceiveNMEA(Services& services, QWidget* parent);
    static const EditorLayout& layout();
};

} // namespace trelmar
