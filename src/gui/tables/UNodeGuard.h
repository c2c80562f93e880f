// Node Guarding Access: the CANopen nodes the gateway guards.
#pragma once

#include "gui/tables/rule_table_editor.h"

namespace trelmar {

class TFNodeGuard : public TFRuleTableEditor
{
    Q_OBJECT
public:
    TFNodeGuard(Services& services, QWidget* parent);
    static const EditorLayout& layout();
};

} // namespace trelmar
