// Receive J1939 Frames: the J1939 messages the gateway takes from the bus.
#pragma once

#include "gui/tables/rule_table_editor.h"

namespace trelmar {

class TFReceiveJ1939 : public TFRuleTableEditor
{
    Q_OBJECT
public:
    TFReceiveJ1939(Services& services, QWidget* parent);
    static const EditorLayout& layout();
};

} // namespace trelmar
