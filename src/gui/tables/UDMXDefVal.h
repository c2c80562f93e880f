// DMX Default Value: the default value and a description of each of the 512 DMX channels.
#pragma once

#include "gui/tables/rule_table_editor.h"

namespace trelmar {

class TFDMXDefVal : public TFRuleTableEditor
{
    Q_OBJECT
public:
    TFDMXDefVal(Services& services, QWidget* parent);
    static const EditorLayout& layout();
};

} // namespace trelmar
