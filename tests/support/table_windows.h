// The family's table windows in a project, and the user's hands on their grids and buttons.
#pragma once

#include "core/app/workspace.h"
#include "gui/app/UTrelmareFirmWare.h"
#include "gui/tables/rule_table_editor.h"
#include "gui/tables/rule_table_model.h"
#include "gui/tables/rule_table_view.h"
#include "support/controls.h"
#include "support/fake_ports.h"
#include "support/gui_ports.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace trelmar::testing {

// The main window in the family's layout with its windows, and the open project "Plant".
struct FamilyProject : GuiPorts<>
{
    std::unique_ptr<TFTrelmareFirmWare> main;

    FamilyProject()
    {
        main = std::make_unique<TFTrelmareFirmWare>(services, home.path(), TFTrelmareFirmWare::Layout::family);
        main->create_windows();
        if (Create_New_Project(app.ws, "Plant") != 0)
            qFatal("no project");
    }
    ~FamilyProject()
    {
        for (auto* w : QApplication::topLevelWidgets())
            w->hide();
    }
    template <class T = TFRuleTableEditor> T* window(const char* name) const
    {
        auto* w = qobject_cast<T*>(main->window(name));
        if (!w)
            qFatal("no window %s", name);
        return w;
    }
    TFRuleTableEditor* editor(const char* name) const { return window<TFRuleTableEditor>(name); }
    // Shown as the main window shows it, without waiting in its loop; messages posted at the
    // opening have been shown on return.
    template <class T = TFRuleTableEditor> T* open(const char* name)
    {
        auto* w = window<T>(name);
        prompt.shown.clear();
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    // The same, and active, as the window keys need.
    template <class T = TFRuleTableEditor> T* open_active(const char* name)
    {
        auto* w = open<T>(name);
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            qFatal("%s does not become active", name);
        return w;
    }
    void write(const std::string& name, const std::string& data) const { home.write("PROJECTS/Plant/" + name, data); }
    QString read(const std::string& name) const { return QString::fromStdString(home.read("PROJECTS/Plant/" + name)); }
    bool exists(const std::string& name) const { return std::filesystem::exists(home / ("PROJECTS/Plant/" + name)); }
    std::filesystem::path project() const { return home / "PROJECTS/Plant"; }
};

// The cell of table t, row (from 0), in the column stored under attribute, as the table holds it.
inline QString cell(TFRuleTableEditor* w, int t, int row, const char* attribute)
{
    const RuleTable& table = w->tables()[static_cast<size_t>(t)];
    const int c = table.desc().column_of(attribute);
    if (c < 0)
        qFatal("no column %s", attribute);
    return QString::fromStdString(table.cell(row, c));
}

inline QModelIndex index_of(RuleTableView* view, int row, const char* attribute)
{
    const int c = view->rule_model()->table().desc().column_of(attribute);
    if (c < 0)
        qFatal("no column %s", attribute);
    return view->model()->index(row, RuleTableModel::model_column(c));
}

// Sets the named cells of row as an edit of the grid would.
inline void fill(RuleTableView* view, int row, const std::vector<std::pair<const char*, const char*>>& cells)
{
    for (const auto& [attribute, value] : cells)
        if (!view->model()->setData(index_of(view, row, attribute), QString::fromUtf8(value)))
            qFatal("%s refused %s", attribute, value);
}

// Types into a text cell through the delegate's line editor, ending with Enter.
inline void type(RuleTableView* view, int row, const char* attribute, const QString& text)
{
    const QModelIndex at = index_of(view, row, attribute);
    view->setCurrentIndex(at);
    view->edit(at);
    auto* line = qobject_cast<QLineEdit*>(view->indexWidget(at));
    if (!line)
        qFatal("no line editor for %s", attribute);
    line->clear();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Picks an item of a list cell through the delegate's list; returns what the list offered.
inline QStringList choose(RuleTableView* view, int row, const char* attribute, const QString& item)
{
    const QModelIndex at = index_of(view, row, attribute);
    view->setCurrentIndex(at);
    view->edit(at);
    auto* list = qobject_cast<QComboBox*>(view->indexWidget(at));
    if (!list)
        qFatal("no list for %s", attribute);
    QStringList offered;
    for (int i = 0; i < list->count(); ++i)
        offered << list->itemText(i);
    list->setCurrentIndex(list->findText(item));
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    return offered;
}

// A click in a check-box cell, as the user ticks it.
inline void click(RuleTableView* view, int row, const char* attribute)
{
    const QModelIndex at = index_of(view, row, attribute);
    view->scrollTo(at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
}

inline void press(QWidget* w, const char* button)
{
    control<QPushButton>(w, button)->click();
    QCoreApplication::processEvents();
}

// Every message shown, as "e: text" (error), "i: " (information) or "q: " (question).
inline std::vector<std::string> texts(const FakePrompt& prompt)
{
    std::vector<std::string> out;
    for (const auto& s : prompt.shown)
        out.push_back(std::string(1, s.kind) + ": " + s.text);
    return out;
}

} // namespace trelmar::testing
