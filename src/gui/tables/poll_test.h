// Test Polls of the two Modbus master editors: the core's dry run on a worker thread, its
// progress with Cancel, each tested row's outcome as a mark of its number cell, and the summary
// beside the buttons. The serial table asks once per session for the port of the slaves' line.
#pragma once

#include "core/tables/modbus_dry_run.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QLabel;
class QProgressDialog;

namespace trelmar {

class TFRuleTableEditor;
struct Services;

class PollTest : public QObject
{
    Q_OBJECT
public:
    PollTest(TFRuleTableEditor& editor, Services& services);
    ~PollTest() override;
    PollTest(const PollTest&) = delete;
    PollTest& operator=(const PollTest&) = delete;

    // The summary label, L_Poll_Summary, after the bottom panel's last button.
    void build_summary();
    // Tests the tables as the window holds them; the serial table asks for its port first.
    void run();
    // Cancels a run and waits for the request under way.
    void stop();
    bool running() const { return m_worker.joinable(); }
    const std::vector<PollResult>& results() const { return m_results; }

    // The kind of mark and its colour for an outcome.
    static QString mark_kind(PollOutcome outcome);

signals:
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ask_port();
    void take(const PollResult& result);
    void end();

    TFRuleTableEditor& m_editor;
    Services& m_services;
    std::optional<std::string> m_device; // the session's choice
    int m_stop_bits = 1;
    PollPlan m_plan;
    PollRunOptions m_options;
    std::vector<PollResult> m_results;
    std::atomic<bool> m_cancel{false};
    std::thread m_worker;
    QPointer<QProgressDialog> m_progress;
    QLabel* m_summary = nullptr;
};

} // namespace trelmar
