// Set PDO Access: the CANopen converter's receive and transmit PDOs.
#pragma once

#include "gui/tables/rule_table_editor.h"

namespace trelmar {

class TFSet_PDO_Access : public TFRuleTableEditor
{
    Q_OBJECT
public:
    TFSet_PDO_Access(Services& services, QWidget* parent);
    static const EditorLayout& layout();
};

} // namespace trelmar
