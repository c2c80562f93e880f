// Transmit J1939 Frames: the J1939 messages the gateway sends.
#pragma once

#include "gui/tables/rule_table_editor.h"

namespace trelmar {

class TFTransmitJ1939 : public TFRuleTableEditor
{
    Q_OBJECT
public:
    TFTransmitJ1939(Services& services, QWidget* parent);
    static const EditorLayout& layout();
};

} // namespace trelmar
