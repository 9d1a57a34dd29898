/*
 * Runs the command line tool: parses the arguments, prepares the folder, builds the sandbox and
 * turns failures into exit codes. Standard output carries only the help text or the shell lines
 * meant for eval, so messages and the description go to the error stream. Build handles the
 * failures it can tell apart, and RunSandboxTool catches any other Error.
 */
#include "sandbox/sandbox_tool.h"

#include <filesystem>
#include <set>

#include "platform/paths.h"
#include "sandbox/sandbox.h"
#include "sandbox/sandbox_shell_lines.h"
#include "sandbox/sandbox_tool_arguments.h"
#include "sandbox/sandbox_tool_folder.h"

namespace quaystone {
namespace {

// Exit codes. The help request also returns kBuilt, and a refused folder counts as kBadUsage.
constexpr int kBuilt = 0;
constexpr int kBuildFailed = 1;
constexpr int kBadUsage = 2;

// The printed variables must hold wherever the shell that evaluates them
// goes next, so the folder is made absolute.
std::string AbsoluteFolder(const std::string& folder) {
  // Normalised by text alone, without following links: in /work, the folder a/../box/ becomes
  // /work/box.
  return ExcludeTrailingPathDelimiter(
      FromFsPath(std::filesystem::absolute(ToFsPath(folder)).lexically_normal()));
}

void DescribeSandbox(const Sandbox& sandbox, const SandboxOptions& options, std::ostream& err) {
  err << "quaystone-sandbox: built a sandbox machine in " << sandbox.root << "\n";
  for (const SandboxIde& ide : options.ides) err << "  IDE: " << DescribeSandboxIde(ide) << "\n";
  err << "  the vendor's sources (installation file directory): " << sandbox.vendor_folder << "\n";
  for (const std::string& package : options.failing_packages) {
    err << "  set to fail to compile: " << package << "\n";
  }
  err << "  registry file: " << sandbox.registry_file << "\n"
      << "The lines on standard output set QUAYSTONE_REGISTRY and APPDATA for it;\n"
      << "run the tool as  eval \"$(quaystone-sandbox DIR)\"  to set them in the current shell.\n";
}

// A half-built sandbox is recorded too, so that --force can replace it.
void RecordHalfBuiltSandbox(const std::string& folder, const std::set<std::string>& kept, std::ostream& err) {
  try {
    // This runs while another failure is being handled, so an Error here is only reported and the
    // exit code stays that of the build.
    if (DirectoryExists(folder)) RecordSandboxEntries(folder, kept);
  } catch (const Error& error) {
    err << "quaystone-sandbox: " << error.what() << "\n";
  }
}

int Build(const SandboxToolRequest& request, std::ostream& out, std::ostream& err) {
  SandboxOptions options;
  options.root = AbsoluteFolder(request.folder);
  options.ides = request.ides;
  options.failing_packages = request.failing_packages;
  try {
    // Checked before the folder is prepared, so wrong options are reported first.
    CheckSandboxOptions(options);
  } catch (const Error& error) {
    err << "quaystone-sandbox: " << error.what() << "\n";
    return kBadUsage;
  }
  // Declared outside the try blocks because both the successful path and the failure handler pass
  // it on.
  std::set<std::string> kept;
  try {
    kept = PrepareSandboxFolder(options.root, request.force);
  } catch (const SandboxFolderRefused& refused) {
    // Only a refusal is bad usage; another Error from the preparation goes up to RunSandboxTool
    // and ends as kBuildFailed.
    err << "quaystone-sandbox: " << refused.what() << "\n";
    return kBadUsage;
  }
  try {
    const Sandbox sandbox = BuildSandbox(options);
    // Recorded before anything is printed: if this fails, standard output stays empty and eval
    // sets no variables.
    RecordSandboxEntries(options.root, kept);
    out << SandboxEnvironmentLines(sandbox);
    DescribeSandbox(sandbox, options, err);
    return kBuilt;
  } catch (const Error& error) {
    err << "quaystone-sandbox: " << error.what() << "\n";
    RecordHalfBuiltSandbox(options.root, kept, err);
    return kBuildFailed;
  }
}

}  // namespace

int RunSandboxTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  SandboxToolRequest request;
  try {
    request = ParseSandboxToolArguments(arguments);
  } catch (const SandboxUsageError& error) {
    err << "quaystone-sandbox: " << error.what() << "\nTry 'quaystone-sandbox --help'.\n";
    return kBadUsage;
  }
  if (request.help) {
    out << SandboxToolHelp();
    return kBuilt;
  }
  try {
    return Build(request, out, err);
  } catch (const Error& error) {
    err << "quaystone-sandbox: " << error.what() << "\n";
    return kBuildFailed;
  }
}

}  // namespace quaystone
