#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "installations/compiler_versions.h"
#include "installations/config_data.h"
#include "installations/env_options.h"
#include "installations/installation_types.h"
#include "installations/option_file.h"
#include "installations/package_compile.h"
#include "installations/pascal_conditionals.h"
#include "installations/settings_locations.h"
#include "installations/stamped_file_cache.h"
#include "installations/variables.h"
#include "platform/registry.h"

namespace quaystone {

// The packages registered in an IDE ("Known Packages"), sorted by name.
class RegisteredPackages {
 public:
  int Count() const { return static_cast<int>(file_names_.size()); }
  // The package's file path with the IDE's variables expanded.
  const std::string& PackageFileNames(int index) const {
    return file_names_.at(static_cast<std::size_t>(index));
  }
  const std::string& PackageDescriptions(int index) const {
    return descriptions_.at(static_cast<std::size_t>(index));
  }

 private:
  friend class TJclBorRADToolInstallation;
  std::vector<std::string> file_names_;
  std::vector<std::string> descriptions_;
};

using OutputLineHandler = std::function<void(const std::string& line)>;

// One of the IDE's Delphi command-line compilers and the platform it builds for.
struct DelphiCompiler {
  std::string file_name;
  TJclBDSPlatform platform = bpWin32;
};

// One IDE installed on the machine: a classic Delphi or C++Builder, or (through
// TJclBDSInstallation) one of the RAD Studio family. The object reads its
// settings from the registry under HKEY_LOCAL_MACHINE + base key + "\" + the
// version key name (machine-wide) and the same path under HKEY_CURRENT_USER
// (ConfigData).
class TJclBorRADToolInstallation {
 public:
  // base_key is the family's key, for example "SOFTWARE\Borland\Delphi";
  // version_key the name of the candidate's subkey, for example "7.0".
  TJclBorRADToolInstallation(Registry& registry, TJclBorRADToolKind kind, std::string base_key,
                             std::string version_key);
  virtual ~TJclBorRADToolInstallation() = default;
  TJclBorRADToolInstallation(const TJclBorRADToolInstallation&) = delete;
  TJclBorRADToolInstallation& operator=(const TJclBorRADToolInstallation&) = delete;

  TJclBorRADToolKind RadToolKind() const { return kind_; }
  const std::string& VersionKeyName() const { return version_key_; }
  // The key path below the hive, for example "SOFTWARE\Borland\Delphi\7.0".
  const std::string& KeyPath() const { return key_path_; }

  std::string Name() const;
  int IDEVersionNumber() const;
  std::string IDEVersionNumberStr() const;
  TCommandLineTools CommandLineTools() const;
  TJclBorPersonalities Personalities() const;
  // One member of each, asking only what decides it (the platform checks of
  // every path operation ask these).
  bool HasCommandLineTool(TCommandLineTool tool) const;
  bool HasPersonality(TJclBorPersonality personality) const;
  // ".dpk" for Delphi and the RAD Studio family, ".bpk" for C++Builder.
  std::string PackageSourceFileExtension() const;

  // The root folder as the registry holds it ("RootDir"; real IDEs store it
  // with a trailing delimiter), the IDE executable ("App"), and the root
  // folder + "bin" + delimiter.
  std::string RootDir() const;
  std::string IdeExeFileName() const;
  std::string BinFolderName() const;
  // The 64-bit IDE: the root folder + "bin64\bds.exe" for the RAD Studio
  // family, empty for a classic IDE; HasIDE64 when that file exists.
  std::string IdeExe64FileName() const;
  bool HasIDE64() const;

  // A setting of the IDE's key: the machine-wide value where there is one,
  // else the per-user one.
  std::string ReadSetting(std::string_view section, std::string_view name) const;

  IdeUserSettings& ConfigData() { return config_data_; }
  const IdeUserSettings& ConfigData() const { return config_data_; }

  // Read on first use; after RefreshIdePackages (a package was registered or
  // unregistered) the next use reads them again. The object stays the same.
  const RegisteredPackages& IdePackages();
  void RefreshIdePackages() { ide_packages_stale_ = true; }

  // The IDE's path variables, for expanding the paths it stores.
  VariableExpander Variables(TJclBDSPlatform platform) const;

  // Every line that the installation writes goes to this handler.
  void SetOutputCallback(OutputLineHandler callback) { output_callback_ = std::move(callback); }
  const OutputLineHandler& OutputCallback() const { return output_callback_; }

  // Valid: a root folder and an existing IDE executable (and, for the RAD
  // Studio family, what TJclBDSInstallation adds).
  virtual bool IsValid() const;

  // Output folders for package binaries and symbol files, variables expanded
  // (installation_paths.cpp).
  std::string GetBPLOutputPath(TJclBDSPlatform Platform) const;
  std::string GetDCPOutputPath(TJclBDSPlatform Platform) const;

  // A path list (the Delphi or C++ library or browsing path) as the IDE reads
  // it; empty where the IDE keeps no such list (installation_paths.cpp).
  std::string ReadPathList(IdeSetting setting, TJclBDSPlatform Platform) const;
  // The Delphi library search and browsing paths (installation_paths.cpp).
  bool AddToLibrarySearchPath(const std::string& Path, TJclBDSPlatform Platform);
  bool AddToLibraryBrowsingPath(const std::string& Path, TJclBDSPlatform Platform);
  bool RemoveFromLibrarySearchPath(const std::string& Path, TJclBDSPlatform Platform);
  bool RemoveFromLibraryBrowsingPath(const std::string& Path, TJclBDSPlatform Platform);

  // Compilers and compiling (installation_compile.cpp).
  DelphiCompiler DCC32() const;
  const DelphiCompiler& DCC() const { return dcc_; }
  void SetDCC(DelphiCompiler compiler) { dcc_ = std::move(compiler); }
  // The IDE's own run-time library folder for the platform: the compiler's
  // unit search folder.
  std::string RuntimeLibraryFolder(TJclBDSPlatform Platform) const;
  // Writes "Compiling package", the command line, the compiler's output as
  // it comes and the result, through the output callback.
  bool CompileDelphiPackage(const std::string& PackageName, const std::string& BPLPath,
                            const std::string& DCPPath, const std::string& ExtraOptions);
  // The same compile in steps, for runs that compile on other threads: the
  // command is made here (with the compiler that DCC selects), run with
  // RunPackageCompile anywhere, and its texts written here in the order that
  // CompileDelphiPackage writes them.
  PackageCompile PrepareDelphiPackageCompile(const std::string& PackageName, const std::string& BPLPath,
                                             const std::string& DCPPath, const std::string& ExtraOptions);
  // The same command made ahead with the compiler given, changing nothing;
  // AdoptDelphiPackageCompile, when it is run, does what the preparation
  // does besides.
  PackageCompile ComposeDelphiPackageCompile(const DelphiCompiler& compiler, const std::string& PackageName,
                                             const std::string& BPLPath, const std::string& DCPPath,
                                             const std::string& ExtraOptions) const;
  void AdoptDelphiPackageCompile(const std::string& PackageName, TJclBDSPlatform Platform,
                                 std::vector<std::string> extra_defines);
  // The -D defines of a compile's extra options, for AdoptDelphiPackageCompile.
  static std::vector<std::string> ExtraDefinesOf(const std::string& ExtraOptions);
  void ReportCompileStart(const std::string& PackageName) const;
  void ReportCompileLine(const std::string& line) const { WriteOutput(line); }
  void ReportCompileEnd(const PackageCompileResult& result) const;

  // Package sources as the IDE's compiler reads them
  // (installation_package_source.cpp). The Delphi compiler that the IDE
  // ships; none where this is not known.
  std::optional<CompilerRelease> DelphiCompilerRelease() const;
  // The symbols that a compile of the package for the platform starts from:
  // the compiler's own, the defines of the package's project file (.dproj)
  // and the -D defines of the extra options of the package's last compile
  // for that platform. Without project_file_may_exist (a listing of the
  // folder showed no project file) the project file is not looked for.
  CompilerSymbols PackageCompileSymbols(const std::string& PackageName, TJclBDSPlatform Platform,
                                        bool project_file_may_exist = true) const;
  // The same, shared: a package without a project file's defines or extra
  // defines starts from the compiler's own symbols, made once, which every
  // such package of a load then shares instead of a copy.
  std::shared_ptr<const CompilerSymbols> SharedPackageCompileSymbols(
      const std::string& PackageName, TJclBDSPlatform Platform, bool project_file_may_exist = true) const;
  // The binary that compiling the package for the platform writes into
  // BPLPath: the source's name, the library suffix that the compiler applies
  // ({$LIBSUFFIX AUTO} gives the compiler's package version), ".bpl".
  std::string PackageBinaryFileName(const std::string& PackageName, const std::string& BPLPath,
                                    TJclBDSPlatform Platform) const;

  // Known packages (installation_packages.cpp), of the 32-bit IDE or, with
  // IdeBitness::Ide64, of the 64-bit IDE.
  bool RegisterPackage(const std::string& PackageName, const std::string& BPLPath,
                       const std::string& Description, IdeBitness ide = IdeBitness::Ide32);
  bool UnregisterPackage(const std::string& BinaryFileName, IdeBitness ide = IdeBitness::Ide32);
  // Whether the list (known or disabled packages) holds the binary, as
  // UnregisterPackage finds it.
  bool PackageRegistered(const std::string& BinaryFileName, IdeBitness ide = IdeBitness::Ide32) const;

 protected:
  void WriteOutput(const std::string& line) const;
  // The variables that name the IDE's own folders, with the values derived
  // from the root folder (the IDE's settings and rsvars.bat may override them).
  virtual std::vector<std::pair<std::string, std::string>> OwnVariables() const;
  // The variables that the IDE's bin/rsvars.bat sets.
  virtual std::vector<std::pair<std::string, std::string>> RsVars() const;

  Registry& registry_;

 private:
  // Keeps the -D defines of a compile's extra options for PackageCompileSymbols.
  void RememberExtraDefines(const std::string& PackageName, TJclBDSPlatform Platform,
                            const std::string& ExtraOptions);

  TJclBorRADToolKind kind_;
  std::string base_key_;
  std::string version_key_;
  std::string key_path_;
  IdeUserSettings config_data_;
  RegisteredPackages ide_packages_;
  bool ide_packages_stale_ = true;
  OutputLineHandler output_callback_;
  DelphiCompiler dcc_;
  // Per platform and package source (upper case): the -D defines of the
  // extra options that its last compile passed.
  std::map<std::pair<TJclBDSPlatform, std::string>, std::vector<std::string>> extra_defines_;
};

// An IDE of the RAD Studio family (BDS).
class TJclBDSInstallation : public TJclBorRADToolInstallation {
 public:
  TJclBDSInstallation(Registry& registry, std::string base_key, std::string version_key);

  // The user's IDE option file: application data, then Borland, CodeGear or
  // Embarcadero by version, then "BDS", the version key name, "EnvOptions.proj".
  std::string EnvOptionsFileName() const;
  // bin/rsvars.bat of the root folder.
  std::string RsVarsFileName() const;
  // The option file as parsed, for reading (installation_paths.cpp): opened
  // on every call, read and parsed again only when it may have changed. Raises an Error
  // naming the file when it cannot be read or holds no option file.
  const EnvOptionsText& ReadEnvOptions() const;

  // Changes to the option file (installation_option_file.cpp). Between
  // HoldOptionFileChanges and WriteOptionFileChanges the edits of the path
  // operations stay in memory, read back by every query, and the file is
  // written once at the end instead of once per edit; outside that, each
  // edit is written at once. WriteOptionFileChanges is the one place that
  // writes the file: only when the edits changed its text, through a backup
  // (option_file.h); a failure raises an Error naming the file and keeps
  // nothing held.
  void HoldOptionFileChanges();
  void WriteOptionFileChanges();
  // The option file as the next edit changes it, and the call that says it
  // was changed (written at once unless held).
  EnvOptionsText& OptionFileForEdit();
  void OptionFileEdited();

  // Also needs EnvOptions.proj and bin/rsvars.bat for versions above 4.
  bool IsValid() const override;

  // The 64-bit Delphi compiler (installation_compile.cpp).
  DelphiCompiler DCC64() const;

  // The C++ library and browsing paths (installation_paths.cpp).
  bool AddToCppLibraryPath(const std::string& Path, TJclBDSPlatform Platform);
  bool AddToCppBrowsingPath(const std::string& Path, TJclBDSPlatform Platform);
  bool RemoveFromCppLibraryPath(const std::string& Path, TJclBDSPlatform Platform);
  bool RemoveFromCppBrowsingPath(const std::string& Path, TJclBDSPlatform Platform);

 protected:
  std::vector<std::pair<std::string, std::string>> OwnVariables() const override;
  std::vector<std::pair<std::string, std::string>> RsVars() const override;

 private:
  // Every path that the IDE's settings give is expanded with rsvars.bat's
  // variables, and each output folder that a package step asks for is read
  // from the option file: each is opened every time, read again only when
  // its stamp may have changed, parsed again only when its content did.
  mutable StampedFileCache<std::vector<std::pair<std::string, std::string>>> rsvars_;
  mutable StampedFileCache<EnvOptionsText> env_options_;
  mutable std::shared_ptr<const EnvOptionsText> env_options_read_;
  // The option file being edited: its content as read and its text as edited.
  struct EditedOptionFile {
    std::string path;
    OptionFileContent content;
    std::unique_ptr<EnvOptionsText> options;
    bool changed = false;
  };
  std::optional<EditedOptionFile> edited_option_file_;
  bool holding_option_file_ = false;
};

// Holds an IDE's option-file changes for the length of a scope (see
// HoldOptionFileChanges); Commit writes them and raises what the write
// raised. A scope left without Commit (an exception on its way out) still
// writes them, and a failure then gives way to the exception under way.
// An IDE without an option file makes it do nothing.
class OptionFileChanges {
 public:
  explicit OptionFileChanges(TJclBorRADToolInstallation& ide);
  ~OptionFileChanges();
  OptionFileChanges(const OptionFileChanges&) = delete;
  OptionFileChanges& operator=(const OptionFileChanges&) = delete;

  void Commit();

 private:
  TJclBDSInstallation* ide_;  // null once committed, or for an IDE without option file
};

// The file name of a command-line tool in the IDE's bin folder.
const char* CommandLineToolFileName(TCommandLineTool tool);

}  // namespace quaystone
