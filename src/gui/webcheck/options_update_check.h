// The Options window's on-demand version check: the answer goes into LL_Check_Update.
#pragma once

#include "core/app/services.h"

#include <QObject>

namespace trelmar {

class TFSoftOptions;

// Lives as long as the window it serves (its parent) and installs itself as the window's check.
class OptionsUpdateCheck : public QObject
{
    Q_OBJECT
public:
    OptionsUpdateCheck(TFSoftOptions& options, Services& services);

    void run();

private:
    void show_answer(int request, bool newer);
    void forget_running();

    TFSoftOptions& m_options;
    Services& m_services;
    int m_request = 0;
};

} // namespace trelmar
