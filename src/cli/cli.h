// trelmar-cli: each command group in a file of its own, sharing one environment; main.cpp only
// builds the ports and calls run.
#pragma once

#include "core/app/services.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace trelmar::cli {

struct Command;

struct Env
{
    Services& services;
    AppContext& app;
    std::vector<std::string> args; // after the group name
    std::ostream& out;
    std::ostream& err;
    // Set by --project: the project the settings keep remembering, as --project opens
    // another only for this command.
    std::optional<std::string> remembered_project;
    // The row of the command table being run.
    const Command* command = nullptr;

    // The command's usage line ("usage: trelmar-cli …"), as its row in the table gives it.
    std::string usage() const;
    // Prints the usage line to standard error and returns exit status 1: the arguments do not
    // fit any form the row lists.
    int fail_usage();

    // The folder of trelmar-cli's own program, where the programs it runs sit; empty: found
    // by the search path.
    std::filesystem::path programs_dir = {};

    // Prints language text index to standard error and returns exit status 1.
    int fail_text(int index);
    // Prints a plain message to standard error and returns exit status 1.
    int fail(const std::string& message);
    // Saves the settings this command changed into Trelmar.xml (nothing when it changed none);
    // reports a failure.
    bool save_settings();
    // Applies "--project NAME" from args (removing it); refuses with text 18 when no project is open.
    bool require_project();
    // Every command that changes a project document runs its read, change and save through
    // this: edit runs under the document's lock and its exit status is returned; 1 with the
    // reason printed when the lock cannot be had.
    int edit_document(const std::filesystem::path& document, const std::function<int()>& edit);
};

// The handlers of the command table (command_table.cpp), one per row.
int cmd_project(Env& env);
int cmd_lang(Env& env);
int cmd_settings(Env& env);
int cmd_comm(Env& env);
int cmd_image(Env& env);
int cmd_job(Env& env);
int cmd_ping(Env& env);
int cmd_update(Env& env);
int cmd_version(Env& env);
int cmd_table(Env& env);
int cmd_eds(Env& env);
int cmd_gsd(Env& env);
int cmd_service(Env& env);
int cmd_modbus(Env& env);
int cmd_discover(Env& env);
int cmd_check(Env& env);
int cmd_report(Env& env);

// Turns --home DIR, or its absence, into the program folder.
using HomeResolver = std::function<std::filesystem::path(const std::optional<std::filesystem::path>& home)>;

// The whole command line after the program's name; returns the exit status.
int run(const std::vector<std::string>& args, const Ports& ports, const HomeResolver& resolve_home, std::ostream& out,
    std::ostream& err, const std::filesystem::path& programs_dir = {});

} // namespace trelmar::cli
