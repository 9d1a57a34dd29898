/*
 * Builds the command line for a Delphi package and runs the command-line compiler with it.
 * CompileDelphiPackage drives the path: preparation picks a compiler, composes the command from
 * the package, its .dproj and the caller's options, and records the extra defines, then
 * RunPackageCompile executes the result. A wrong file type, an unusable path or a missing compiler
 * raises Error before a process starts, while a compiler run that does not succeed comes back as a
 * result. The recorded defines outlive the compile, since the package's binary name is worked out
 * from them later.
 */
#include "base/error.h"
#include "base/text.h"
#include "installations/cached_package_source.h"
#include "installations/config_set_aside.h"
#include "installations/dproj_options.h"
#include "installations/installation.h"
#include "installations/package_compile.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/windows_command_line.h"

namespace quaystone {
namespace {

// Indexed by TJclBDSPlatform, so the order must follow the values of that enumeration.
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
  return std::string(switch_name) + QuoteWindowsValue(value);
}

// Entries are separated by semicolons without a trailing one: "a" and "b" give "a;b".
std::string JoinList(const std::vector<std::string>& entries) {
  std::string joined;
  for (const std::string& entry : entries) joined += (joined.empty() ? "" : ";") + entry;
  return joined;
}

}  // namespace

DelphiCompiler TJclBorRADToolInstallation::DCC32() const {
  if (!HasCommandLineTool(clDcc32)) throw Error(std::string(CommandLineToolFileName(clDcc32)) + " not found");
  return {BinFolderName() + CommandLineToolFileName(clDcc32), bpWin32};
}

DelphiCompiler TJclBDSInstallation::DCC64() const {
  if (!HasCommandLineTool(clDcc64)) throw Error(std::string(CommandLineToolFileName(clDcc64)) + " not found");
  return {BinFolderName() + CommandLineToolFileName(clDcc64), bpWin64};
}

// The layout depends on the IDE: before version 9 one folder serves every platform, from 9 on each
// has its own. Version 9 with bpWin64 gives lib, win64, release below the root.
std::string TJclBorRADToolInstallation::RuntimeLibraryFolder(TJclBDSPlatform Platform) const {
  const std::string root = IncludeTrailingPathDelimiter(RootDir());
  if (RadToolKind() != brBorlandDevStudio) return root + "Lib";
  if (IDEVersionNumber() < 9) return root + "lib";
  return root + "lib" + PathDelim + LowerCase(kPlatformNames[Platform]) + PathDelim + "release";
}

PackageCompile TJclBorRADToolInstallation::PrepareDelphiPackageCompile(const std::string& PackageName,
                                                                       const std::string& BPLPath,
                                                                       const std::string& DCPPath,
                                                                       const std::string& ExtraOptions) {
  if (!SameText(ExtractFileExt(PackageName), ".dpk"))
    throw Error(PackageName + " not a Delphi package source file");
  // Until a compiler is chosen, the 32-bit one serves.
  const DelphiCompiler compiler = DCC().file_name.empty() ? DCC32() : DCC();
  // Composing comes first: if it throws, no defines are recorded for a command that was never
  // made.
  PackageCompile compile = ComposeDelphiPackageCompile(compiler, PackageName, BPLPath, DCPPath, ExtraOptions);
  // What the registration of this package reads its library suffix with.
  RememberExtraDefines(PackageName, compiler.platform, ExtraOptions);
  return compile;
}

// Leaves the installation's state unchanged. A caller that runs the result without
// PrepareDelphiPackageCompile has to hand over the extra defines through
// AdoptDelphiPackageCompile, or later symbol lookups will not see them.
PackageCompile TJclBorRADToolInstallation::ComposeDelphiPackageCompile(
    const DelphiCompiler& compiler, const std::string& PackageName, const std::string& BPLPath,
    const std::string& DCPPath, const std::string& ExtraOptions) const {
  if (!SameText(ExtractFileExt(PackageName), ".dpk"))
    throw Error(PackageName + " not a Delphi package source file");
  // The compiler's name does not pass through QuotedSwitch, which checks the other paths, so it is
  // checked here.
  RefuseDoubleQuote(compiler.file_name);

  std::vector<std::string> arguments = {QuotedSwitch("", PackageName),
                                        QuotedSwitch("-U", RuntimeLibraryFolder(compiler.platform))};
  const std::string project_file = ChangeFileExt(PackageName, ".dproj");
  // A package without a readable .dproj is compiled with the runtime library folder and the
  // caller's options alone.
  if (const std::shared_ptr<const std::string> project = ReadCachedText(project_file)) {
    const DprojOptions options = ParseDprojOptions(*project, kPlatformNames[compiler.platform],
                                                   Variables(compiler.platform), project_file);
    if (!options.unit_search_path.empty())
      arguments.push_back(QuotedSwitch("-U", JoinList(options.unit_search_path)));
    if (!options.defines.empty()) arguments.push_back(QuotedSwitch("-D", JoinList(options.defines)));
  }
  arguments.push_back(QuotedSwitch("-LN", DCPPath));
  arguments.push_back(QuotedSwitch("-LE", BPLPath));

  PackageCompile compile;
  compile.package_name = PackageName;
  compile.command_line = QuoteWindowsProgramName(compiler.file_name);
  for (const std::string& argument : arguments) compile.command_line += " " + argument;
  // "-B" needs a space before it, " -B" brings its own, and empty options add nothing.
  if (!ExtraOptions.empty() && ExtraOptions.front() != ' ' && ExtraOptions.front() != '\t')
    compile.command_line += " ";
  compile.command_line += ExtraOptions;
  // Parsed from the same text that CompileDelphiPackage logs, so the log shows the command that is
  // run.
  compile.command = ProcessCommand::FromWindowsCommandLine(compile.command_line);
  // Relative paths in the options resolve against the package's folder, not the caller's current
  // one.
  compile.command.working_folder = ExtractFilePath(PackageName);
  return compile;
}

void TJclBorRADToolInstallation::ReportCompileStart(const std::string& PackageName) const {
  WriteOutput("Compiling package " + PackageName);
}

void TJclBorRADToolInstallation::ReportCompileEnd(const PackageCompileResult& result) const {
  if (!result.message.empty()) WriteOutput(result.message);
  WriteOutput(result.compiled ? "Compilation success" : "Compilation failure");
}

// False means that the compiler ran without success; errors in the preparation leave as
// exceptions, after the start line has been written.
bool TJclBorRADToolInstallation::CompileDelphiPackage(const std::string& PackageName,
                                                      const std::string& BPLPath, const std::string& DCPPath,
                                                      const std::string& ExtraOptions) {
  ReportCompileStart(PackageName);
  const PackageCompile compile = PrepareDelphiPackageCompile(PackageName, BPLPath, DCPPath, ExtraOptions);
  WriteOutput(compile.command_line);
  const PackageCompileResult result =
      RunPackageCompile(compile, [this](const std::string& line) { WriteOutput(line); });
  ReportCompileEnd(result);
  return result.compiled;
}

PackageCompileResult RunPackageCompile(const PackageCompile& compile,
                                       const std::function<void(const std::string& line)>& on_line) {
  // The compiler would read a .cfg of the package's name beside the source
  // and let its options override the ones given here.
  SharedSetAside configuration(ChangeFileExt(compile.package_name, ".cfg"), on_line);
  // Both output streams go to on_line, without a mark of which one a line came from.
  const ProcessResult result =
      RunProcess(compile.command, [&on_line](const std::string& line, ProcessStream) { on_line(line); });
  // Only after the compiler has ended, or it could still pick up the configuration that was set
  // aside.
  configuration.Restore();
  return {result.Succeeded(), result.message};
}

}  // namespace quaystone
