// comm show | set
#include "cli/cli.h"

#include "core/app/text_convert.h"
#include "core/comm/pargen_document.h"

#include <ostream>

namespace trelmar::cli {

namespace {

constexpr const char* kUsage = "usage: trelmar-cli comm show [--project NAME] | set [--project NAME] KEY=VALUE...";

std::string join(const std::vector<std::string>& items)
{
    std::string s;
    for (size_t i = 0; i < items.size(); ++i)
        s += (i ? ", " : "") + std::to_string(i) + " " + items[i];
    return s;
}

// The window offers only the items of its lists, so an index outside them is refused here too.
bool set_index(int& field, const std::string& key, const std::string& value, const std::vector<std::string>& items,
    std::string& error)
{
    const int index = decimal_or(value, -1);
    if (index < 0 || index >= static_cast<int>(items.size())) {
        error = key + " must be a list index (" + join(items) + "), not \"" + value + "\"";
        return false;
    }
    field = index;
    return true;
}

bool apply(ParGen& p, const std::string& key, const std::string& value, std::string& error)
{
    for (size_t i = 0; i < 4; ++i) {
        if (key == kParGenKeys[i]) {
            p.IP[i] = value;
            return true;
        }
        if (key == kParGenKeys[4 + i]) {
            p.SM[i] = value;
            return true;
        }
        if (key == kParGenKeys[8 + i]) {
            p.GAT[i] = value;
            return true;
        }
    }
    if (key == "EtherNetIP_EN_GAT") {
        if (value != "1" && value != "0") {
            error = "EtherNetIP_EN_GAT must be 1 (enabled) or 0 (disabled), not \"" + value + "\"";
            return false;
        }
        p.EN_GAT = value == "1";
        return true;
    }
    if (key == "EtherNetIP_PORT") {
        p.PORT = value;
        return true;
    }
    if (key == "EtherNetIP_NB_Input") {
        p.NB_Input = value;
        return true;
    }
    if (key == "EtherNetIP_NB_Output") {
        p.NB_Output = value;
        return true;
    }
    if (key == "Serial_SERIAL")
        return set_index(p.Serial_SERIAL, key, value, serial_line_items(), error);
    if (key == "Serial_BAUDRATE")
        return set_index(p.Serial_BAUDRATE, key, value, serial_baud_items(), error);
    if (key == "Serial_PARITY")
        return set_index(p.Serial_PARITY, key, value, serial_parity_items(), error);
    if (key == "Serial_DATABITS")
        return set_index(p.Serial_DATABITS, key, value, serial_data_bits_items(), error);
    error = "unknown key \"" + key + "\" (the keys are those that trelmar-cli comm show prints)";
    return false;
}

} // namespace

int cmd_comm(Env& env)
{
    const std::string sub = env.args.empty() ? "" : env.args[0];
    if (sub != "show" && sub != "set")
        return env.fail(kUsage);
    env.args.erase(env.args.begin());
    if (!env.require_project())
        return 1;

    const auto& file = env.app.ws.ParGen_File;
    const ParGenReader reader(file);
    if (!reader.usable())
        return env.fail(reader.error() + "\nThe file was left unchanged: correct it or remove it.");
    ParGen p = load_pargen(reader);

    if (sub == "show") {
        if (!env.args.empty())
            return env.fail(kUsage);
        for (const auto& [key, value] : pargen_values(p))
            env.out << key << '=' << value << '\n';
        return 0;
    }

    if (env.args.empty())
        return env.fail(kUsage);
    for (const auto& arg : env.args) {
        const auto eq = arg.find('=');
        if (eq == std::string::npos)
            return env.fail("expected KEY=VALUE, not \"" + arg + "\"");
        std::string error;
        if (!apply(p, arg.substr(0, eq), arg.substr(eq + 1), error))
            return env.fail(error);
    }
    if (const int text = Controllo_Dati(p))
        return env.fail_text(text);
    std::string error;
    if (!save_pargen(file, p, &error))
        return env.fail(error);
    return 0;
}

} // namespace trelmar::cli
