/*
 * Runs the Modbus dry run without blocking the window. run() makes the plan on the GUI thread,
 * opens the progress dialog and starts one worker; the worker touches no widget but posts each
 * result to take() and, as its last act, end(). Both therefore run on the GUI thread, in the order
 * posted. m_plan and m_options are read by the worker and must not change during a run; m_cancel
 * is the one signal back to it. A joinable worker is what counts as running, until end() or stop()
 * joins it.
 */
#include "gui/tables/poll_test.h"

#include "core/comm/pargen_document.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "gui/common/tf_form.h"
#include "gui/tables/rule_table_editor.h"
#include "gui/tables/rule_table_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trelmar {

namespace {

// A tooltip stays readable: the rest of a long answer is on the command line.
constexpr std::size_t kTipValues = 32;

// not_tested leaves the switch for the grey at the end. Without a default, a compiler can warn
// when a new outcome is not handled.
QColor colour_of(PollOutcome outcome)
{
    switch (outcome) {
    case PollOutcome::answered:
        return QColor(0x8C, 0xE0, 0x8C);
    case PollOutcome::exception:
        return QColor(0xFF, 0xC0, 0x60);
    case PollOutcome::no_answer:
    case PollOutcome::not_reached:
    case PollOutcome::bad_answer:
        return QColor(0xF0, 0x80, 0x80);
    case PollOutcome::not_tested:
        break;
    }
    return QColor(0xC8, 0xC8, 0xC8);
}

// The text of the layout's button of that name, or fallback.
QString button_text(const TFRuleTableEditor& editor, const Services& services, const char* name, const char* fallback)
{
    for (const auto& b : editor.layout().buttons)
        if (std::string_view(b.name) == name && b.text >= 0)
            return qs(services.text(b.text)).remove(QLatin1Char('&'));
    return QString::fromLatin1(fallback);
}

// For 9600 baud, 8 data bits, parity E and 1 stop bit this gives 9600 8E1.
QString line_text(const ModbusSerialLine& line)
{
    return QStringLiteral("%1 %2%3%4")
        .arg(line.baud)
        .arg(line.data_bits)
        .arg(QLatin1Char(line.parity))
        .arg(line.stop_bits);
}

} // namespace

PollTest::PollTest(TFRuleTableEditor& editor, Services& services)
    : QObject(&editor)
    , m_editor(editor)
    , m_services(services)
{
    editor.installEventFilter(this);
}

PollTest::~PollTest()
{
    // Destroying a joinable std::thread ends the program, and the worker still uses this object's
    // members.
    stop();
}

QString PollTest::mark_kind(PollOutcome outcome)
{
    return QString::fromLatin1(poll_outcome_name(outcome));
}

void PollTest::build_summary()
{
    auto* panel = m_editor.findChild<QWidget*>(QStringLiteral("P_Button"));
    if (!panel)
        return;
    // The label starts after the rightmost button, so the buttons must be placed already. With
    // that edge at 715 in a panel 1000 wide, it begins at 724 and is 268 wide.
    int right = 0;
    for (auto* b : panel->findChildren<QPushButton*>())
        right = std::max(right, b->geometry().right());
    m_summary = new QLabel(panel);
    m_summary->setObjectName(QStringLiteral("L_Poll_Summary"));
    // Two lines fit the panel: the summary of a table with every kind of outcome is long.
    m_summary->setGeometry(right + 9, 2, std::max(0, panel->width() - right - 9 - 8), panel->height() - 4);
    m_summary->setWordWrap(true);
}

bool PollTest::eventFilter(QObject* watched, QEvent* event)
{
    // A window that goes away takes its run with it.
    if (watched == &m_editor && event->type() == QEvent::Hide)
        stop();
    // Each showing loads the document afresh, so the last run's summary no longer tells of it.
    if (watched == &m_editor && event->type() == QEvent::Show && m_summary && !running())
        m_summary->clear();
    return QObject::eventFilter(watched, event);
}

bool PollTest::ask_port()
{
    const ParGen settings = load_pargen(ParGenReader(m_services.app.ws.ParGen_File));
    QDialog box(&m_editor);
    box.setObjectName(QStringLiteral("Test_Polls_Port"));
    box.setWindowTitle(qs(m_services.text(kTextTestPolls)));
    auto* lay = new QVBoxLayout(&box);
    auto* question = new QLabel(qs(m_services.text(kTextTestPollsPort)), &box);
    question->setObjectName(QStringLiteral("L_Serial_Port"));
    question->setWordWrap(true);
    auto* ports = new QComboBox(&box);
    ports->setObjectName(QStringLiteral("CB_Serial_Port"));
    ports->setEditable(true);
    for (const auto& p : m_services.modbus.serial_ports())
        ports->addItem(qs(p));
    if (m_device)
        ports->setCurrentText(qs(*m_device));
    auto* two = new QCheckBox(qs(m_services.text(kTextTestPollsStopBits)), &box);
    two->setObjectName(QStringLiteral("CB_Two_Stop_Bits"));
    two->setChecked(m_stop_bits == 2);
    auto* line = new QLabel(&box);
    line->setObjectName(QStringLiteral("L_Serial_Line"));
    // The line is worked out without a device, which line_text does not show, and again at each
    // toggle of the box.
    const auto show_line = [&] { line->setText(line_text(serial_line_of(settings, {}, two->isChecked() ? 2 : 1))); };
    show_line();
    connect(two, &QCheckBox::toggled, &box, show_line);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    buttons->button(QDialogButtonBox::Ok)->setText(button_text(m_editor, m_services, "Btn_OK", "OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(button_text(m_editor, m_services, "Btn_Cancel", "Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    lay->addWidget(question);
    lay->addWidget(ports);
    lay->addWidget(two);
    lay->addWidget(line);
    lay->addWidget(buttons);
    if (box.exec() != QDialog::Accepted || ports->currentText().trimmed().isEmpty())
        return false;
    m_device = ports->currentText().trimmed().toStdString();
    m_stop_bits = two->isChecked() ? 2 : 1;
    return true;
}

void PollTest::run()
{
    if (running())
        return;
    // Made before the port is asked for, as only the plan tells whether a serial line is needed.
    m_plan = plan_polls(m_editor.kind(), m_editor.tables(), m_editor.bounds());
    if (m_plan.serial) {
        if (!m_device && !ask_port())
            return;
        // The settings may have changed since the port was chosen.
        m_options.line = serial_line_of(load_pargen(ParGenReader(m_services.app.ws.ParGen_File)), *m_device,
            m_stop_bits);
    }
    for (int t = 0; t < static_cast<int>(m_editor.tables().size()); ++t)
        if (auto* model = m_editor.model(t))
            model->clear_marks();
    m_results.clear();
    // A cancelled or stopped run leaves this set, so it is cleared before the new worker can read
    // it.
    m_cancel = false;
    if (m_summary)
        m_summary->clear();

    const int total = static_cast<int>(m_plan.rows.size());
    m_progress = new QProgressDialog(&m_editor);
    m_progress->setObjectName(QStringLiteral("PollProgress"));
    m_progress->setWindowTitle(qs(m_services.text(kTextTestPolls)));
    m_progress->setLabelText(qs(fill_in(m_services.text(kTextTestPollsProgress), {"0", std::to_string(total)})));
    m_progress->setCancelButtonText(button_text(m_editor, m_services, "Btn_Cancel", "Cancel"));
    // A range of 0 to 0 would show a busy bar, so an empty plan gets 0 to 1.
    m_progress->setRange(0, std::max(total, 1));
    // Reaching the last row must not close or reset the dialog: end() does that once the worker is
    // done.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setMinimumDuration(0);
    m_progress->setWindowModality(Qt::WindowModal);
    connect(m_progress, &QProgressDialog::canceled, this, [this] { m_cancel = true; });
    m_progress->show();

    // Each result is copied into its queued call, so it outlives the worker's own. end() is posted
    // last and so runs after every take().
    m_worker = std::thread([this] {
        run_polls(m_plan, m_services.modbus, m_options, m_cancel, [this](const PollResult& r) {
            QMetaObject::invokeMethod(
                this, [this, r] { take(r); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            this, [this] { end(); }, Qt::QueuedConnection);
    });
}

void PollTest::take(const PollResult& result)
{
    m_results.push_back(result);
    // Only the plan's row has what poll_detail needs besides the result; a result matching no row,
    // or a table without a model, sets no mark but still counts as progress.
    const auto row = std::find_if(m_plan.rows.begin(), m_plan.rows.end(),
        [&](const PollRow& p) { return p.table == result.table && p.row == result.row; });
    if (auto* model = m_editor.model(result.table); model && row != m_plan.rows.end())
        model->set_mark(result.row, mark_kind(result.outcome), colour_of(result.outcome),
            qs(poll_detail(m_services.app.lang, *row, result, m_options.timeout, kTipValues)));
    if (m_progress) {
        m_progress->setValue(static_cast<int>(m_results.size()));
        m_progress->setLabelText(qs(fill_in(m_services.text(kTextTestPollsProgress),
            {std::to_string(m_results.size()), std::to_string(m_plan.rows.size())})));
    }
}

void PollTest::end()
{
    // Posting this call was the worker's last step, so the join hardly waits. After stop() there
    // is nothing left to join, but the dialog and the summary are still dealt with.
    if (m_worker.joinable())
        m_worker.join();
    if (m_progress) {
        m_progress->close();
        m_progress->deleteLater();
    }
    const std::string summary = poll_summary(m_services.app.lang, m_results);
    if (m_summary) {
        m_summary->setText(qs(summary));
        m_summary->setToolTip(qs(summary));
    }
    // A port that cannot be opened is asked again the next time.
    if (m_plan.serial && !m_results.empty()
        && std::all_of(m_results.begin(), m_results.end(),
            [](const PollResult& r) {
                // One not_reached and the rest not_tested forget the port; a single answer or
                // exception keeps it, and so does a run cancelled before its first request, with
                // all rows not_tested.
                return r.outcome == PollOutcome::not_reached || r.outcome == PollOutcome::not_tested;
            })
        && std::any_of(m_results.begin(), m_results.end(),
            [](const PollResult& r) { return r.outcome == PollOutcome::not_reached; }))
        m_device.reset();
    emit finished();
}

void PollTest::stop()
{
    if (!m_worker.joinable())
        return;
    // The flag goes first, or the join would wait for the whole plan. The window is blocked until
    // the request under way ends; calls already posted arrive later, unless this object is gone.
    m_cancel = true;
    m_worker.join();
}

} // namespace trelmar
