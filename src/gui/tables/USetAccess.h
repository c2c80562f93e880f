// Set Modbus Access: the Modbus master's read and write polling tables.
#pragma once

#include "gui/tables/rule_table_editor.h"

namespace trelmar {

class TFSetAccess : public TFRuleTableEditor
{
    Q_OBJECT
public:
    TFSetAccess(Services& services, QWidget* parent);
    static const EditorLayout& layout();
};

} // namespace trelmar
