// Set Modbus Access: the Modbus master's read and write polling tables.
#pragma once

#include "gui/tables/poll_test.h"
#include "gui/tables/rule_table_editor.h"

namespace trelmar {

class TFSetAccess : public TFRuleTableEditor
{
    Q_OBJECT
public:
    TFSetAccess(Services& services, QWidget* parent);
    static const EditorLayout& layout();

    // Test Polls: the rows asked of their slaves, reading only.
    void Btn_TestPollsClick() { m_polls.run(); }
    PollTest& polls() { return m_polls; }

protected:
    void build_more() override { m_polls.build_summary(); }
    void button_clicked(const EditorButton& button) override;

private:
    PollTest m_polls{*this, m_services};
};

} // namespace trelmar
