/*
 * Reads a machine file into a JSON document that keeps its key order, and writes an edited
 * document back. Failures go to err as text, and the caller sees an empty optional or false.
 * Writing goes through a temporary file, so the target is replaced only by the final rename.
 */
#include "engine/tools/machine_file_edit.h"

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/data/data_file.h"
#include "platform/data/json_reader.h"
#include "platform/data/json_writer.h"
#include "engine/data/machine_file.h"

namespace RavvelFramework::Tools {

std::optional<nlohmann::ordered_json> ReadMachineDocument(const std::filesystem::path& file, std::ostream& err) {
    std::vector<std::string> errors;
    const auto text = Platform::ReadDataFile(file, "machine file", MachineFileLimits::kFileBytes, errors);
    std::optional<nlohmann::ordered_json> document;
    if (text) document = Platform::ParseOrderedJson(*text, file.string(), errors);
    for (const std::string& line : errors) err << line << "\n";
    return document;
}

bool WriteMachineDocument(const nlohmann::ordered_json& document, const std::filesystem::path& file,
                          const std::string& out, std::ostream& err) {
    // An empty out means the source file itself is replaced.
    const std::filesystem::path target = out.empty() ? file : std::filesystem::path(out);
    // Placed beside the target, machine.json.tmp for machine.json, so the rename stays within one
    // directory.
    const std::filesystem::path temporary = target.string() + ".tmp";
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream written(temporary, std::ios::binary | std::ios::trunc);
        written << Platform::WriteJson(document);
        if (!written) {
            err << target.string() << ": cannot write the machine file\n";
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        err << target.string() << ": cannot write the machine file: " << error.message() << "\n";
        // This call overwrites error, so the message has to be printed first.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace RavvelFramework::Tools
