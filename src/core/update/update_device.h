// The Update Device step as both front ends run it: the image, the files the updater needs,
// the connection check, the remembered address, the job file and the updater's run. The window
// spreads these over its pages; trelmar-cli update runs them in a row.
#pragma once

#include "core/app/services.h"
#include "core/update/connection_check.h"
#include "core/update/job_file.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace trelmar {

struct UpdaterRun
{
    enum class Outcome { JobNotWritten, NotStarted, Finished, StillRunning };
    Outcome outcome = Outcome::NotStarted;
    int exit_code = -1;
    // For JobNotWritten and NotStarted: what to tell the user.
    std::string message;
};

// What to tell the user after an updater that started: how it ended, then its last lines.
struct UpdaterReport
{
    bool succeeded = false;
    std::string text;
};

class UpdateDevice
{
public:
    explicit UpdateDevice(Services& services)
        : m_services(services)
    {
    }

    // Builds the open project's image and writes bin/bank.bin; false with the message to show.
    // Going on without it would send the device an old or missing image.
    bool build_image(std::string* error, std::uint32_t* checksum = nullptr) const;
    // One message per file the updater's run would lack.
    std::vector<std::string> missing_files(bool firmware_wanted) const;
    // The connection check through the services' pinger and clock; pause runs between echoes.
    ConnectionCheck::Verdict check(const std::string& address, const ConnectionCheck::Pause& pause) const;
    // After a successful check: the address is remembered (saved with the settings).
    void remember_address(const std::string& address) const;
    // Execute: writes the job file, then starts the updater and waits up to limit; tick runs
    // while it waits.
    UpdaterRun execute(const JobOptions& options, std::chrono::milliseconds limit,
        const ProcessLauncher::Tick& tick = {}) const;
    // For a run that started (Finished or StillRunning); limit as given to execute.
    UpdaterReport report(const UpdaterRun& run, std::chrono::milliseconds limit) const;
    // Records a run that got as far as the updater (started or not) in the open project's
    // history. A record that fails never undoes the update: empty when recorded, else what to
    // tell the user (text 1751).
    std::string record(const JobOptions& options, const UpdaterRun& run) const;
    // Execute's check before anything is written: the failing text (language text 1727
    // filled in), empty when the job holds an operation. The read-backs alone are none.
    std::string nothing_to_write(const JobOptions& options) const;

private:
    Services& m_services;
};

} // namespace trelmar
