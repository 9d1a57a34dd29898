#include <filesystem>
#include <system_error>

#include "base/error.h"
#include "base/text.h"
#include "installations/dproj_options.h"
#include "installations/installation.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/windows_command_line.h"

namespace quaystone {
namespace {

constexpr const char* kPlatformNames[] = {"Win32", "Win64", "OSX32"};

// Outside Windows a file name may hold a double quote; in a Windows command
// line it would end the quoted value and let the rest become arguments.
void RefuseDoubleQuote(const std::string& value) {
  if (value.find('"') != std::string::npos) {
    throw Error("The path " + value + " holds a double quote, which a compiler command line cannot carry");
  }
}

// switch_name"value", with the backslashes before the closing quote doubled
// so that a folder ending in a backslash does not escape the quote.
std::string QuotedSwitch(std::string_view switch_name, const std::string& value) {
  RefuseDoubleQuote(value);
  const std::size_t last = value.find_last_not_of('\\');
  const std::size_t trailing_backslashes = last == std::string::npos ? value.size() : value.size() - last - 1;
  return std::string(switch_name) + "\"" + value + std::string(trailing_backslashes, '\\') + "\"";
}

std::string JoinList(const std::vector<std::string>& entries) {
  std::string joined;
  for (const std::string& entry : entries) joined += (joined.empty() ? "" : ";") + entry;
  return joined;
}

// Moves a file out of the way under a unique name beside it and puts it back,
// also when an exception passes.
class SetAsideFile {
 public:
  explicit SetAsideFile(std::string file_name) : file_name_(std::move(file_name)) {
    if (!FileExists(file_name_)) return;
    for (int attempt = 1; aside_name_.empty(); ++attempt) {
      const std::string candidate = file_name_ + ".aside" + std::to_string(attempt);
      if (!std::filesystem::exists(ToFsPath(candidate))) aside_name_ = candidate;
    }
    std::error_code error;
    std::filesystem::rename(ToFsPath(file_name_), ToFsPath(aside_name_), error);
    if (error) {
      throw Error("Cannot set aside " + file_name_ + " during the compile: " + error.message());
    }
  }
  ~SetAsideFile() {
    try {
      Restore();
    } catch (const Error&) {
      // An exception is already on its way; the file stays under its aside name.
    }
  }
  SetAsideFile(const SetAsideFile&) = delete;
  SetAsideFile& operator=(const SetAsideFile&) = delete;

  void Restore() {
    if (aside_name_.empty()) return;
    const std::string aside = std::exchange(aside_name_, {});
    std::error_code error;
    std::filesystem::rename(ToFsPath(aside), ToFsPath(file_name_), error);
    if (error) throw Error("Cannot put " + aside + " back as " + file_name_ + ": " + error.message());
  }

 private:
  std::string file_name_;
  std::string aside_name_;
};

}  // namespace

DelphiCompiler TJclBorRADToolInstallation::DCC32() const {
  if (!HasCommandLineTool(clDcc32)) throw Error(std::string(CommandLineToolFileName(clDcc32)) + " not found");
  return {BinFolderName() + CommandLineToolFileName(clDcc32), bpWin32};
}

DelphiCompiler TJclBDSInstallation::DCC64() const {
  if (!HasCommandLineTool(clDcc64)) throw Error(std::string(CommandLineToolFileName(clDcc64)) + " not found");
  return {BinFolderName() + CommandLineToolFileName(clDcc64), bpWin64};
}

std::string TJclBorRADToolInstallation::RuntimeLibraryFolder(TJclBDSPlatform Platform) const {
  const std::string root = IncludeTrailingPathDelimiter(RootDir());
  if (RadToolKind() != brBorlandDevStudio) return root + "Lib";
  if (IDEVersionNumber() < 9) return root + "lib";
  return root + "lib" + PathDelim + LowerCase(kPlatformNames[Platform]) + PathDelim + "release";
}

bool TJclBorRADToolInstallation::CompileDelphiPackage(const std::string& PackageName,
                                                      const std::string& BPLPath, const std::string& DCPPath,
                                                      const std::string& ExtraOptions) {
  WriteOutput("Compiling package " + PackageName);
  if (!SameText(ExtractFileExt(PackageName), ".dpk"))
    throw Error(PackageName + " not a Delphi package source file");
  // Until a compiler is chosen, the 32-bit one serves.
  const DelphiCompiler compiler = DCC().file_name.empty() ? DCC32() : DCC();
  RefuseDoubleQuote(compiler.file_name);

  std::vector<std::string> arguments = {QuotedSwitch("", PackageName),
                                        QuotedSwitch("-U", RuntimeLibraryFolder(compiler.platform))};
  const std::string project_file = ChangeFileExt(PackageName, ".dproj");
  if (FileExists(project_file)) {
    const DprojOptions options =
        ReadDprojOptions(project_file, kPlatformNames[compiler.platform], Variables(compiler.platform));
    if (!options.unit_search_path.empty())
      arguments.push_back(QuotedSwitch("-U", JoinList(options.unit_search_path)));
    if (!options.defines.empty()) arguments.push_back(QuotedSwitch("-D", JoinList(options.defines)));
  }
  arguments.push_back(QuotedSwitch("-LN", DCPPath));
  arguments.push_back(QuotedSwitch("-LE", BPLPath));

  std::string command_line = QuoteWindowsProgramName(compiler.file_name);
  for (const std::string& argument : arguments) command_line += " " + argument;
  if (!ExtraOptions.empty() && ExtraOptions.front() != ' ' && ExtraOptions.front() != '\t')
    command_line += " ";
  command_line += ExtraOptions;

  // The compiler would read a .cfg of the package's name beside the source
  // and let its options override the ones given here.
  SetAsideFile configuration(ChangeFileExt(PackageName, ".cfg"));
  WriteOutput(command_line);
  ProcessCommand command = ProcessCommand::FromWindowsCommandLine(command_line);
  command.working_folder = ExtractFilePath(PackageName);
  const ProcessResult result =
      RunProcess(command, [this](const std::string& line, ProcessStream) { WriteOutput(line); });
  configuration.Restore();

  if (!result.message.empty()) WriteOutput(result.message);
  const bool compiled = result.Succeeded();
  WriteOutput(compiled ? "Compilation success" : "Compilation failure");
  return compiled;
}

}  // namespace quaystone
