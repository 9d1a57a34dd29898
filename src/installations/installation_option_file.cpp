// The IDE's option file as the path operations change it: held in memory
// while a run works on the IDE, written once.
#include <memory>

#include "installations/env_options.h"
#include "installations/installation.h"
#include "installations/option_file.h"
#include "platform/change_journal.h"

namespace quaystone {

EnvOptionsText& TJclBDSInstallation::OptionFileForEdit() {
  const std::string path = EnvOptionsFileName();
  // Unheld, every edit starts from the file as it is now.
  if (!holding_option_file_) edited_option_file_.reset();
  if (!edited_option_file_ || edited_option_file_->path != path) {
    EditedOptionFile file;
    file.path = path;
    file.content = ReadOptionFile(path);
    file.options = std::make_unique<EnvOptionsText>(file.content.text, path);
    edited_option_file_ = std::move(file);
  }
  return *edited_option_file_->options;
}

void TJclBDSInstallation::OptionFileEdited() {
  edited_option_file_->changed = true;
  if (!holding_option_file_) WriteOptionFileChanges();
}

void TJclBDSInstallation::HoldOptionFileChanges() { holding_option_file_ = true; }

void TJclBDSInstallation::WriteOptionFileChanges() {
  holding_option_file_ = false;
  std::optional<EditedOptionFile> file = std::move(edited_option_file_);
  edited_option_file_.reset();
  // Edits that came back to the text read (taken out, then put back) write nothing.
  if (!file || !file->changed || file->options->Text() == file->content.text) return;
  file->content.text = file->options->Text();
  // The journal holds the file's bytes before the rewrite that it describes.
  if (ChangeJournal* journal = ActiveChangeJournal()) journal->Flush();
  WriteOptionFile(file->path, file->content);
}

OptionFileChanges::OptionFileChanges(TJclBorRADToolInstallation& ide)
    : ide_(dynamic_cast<TJclBDSInstallation*>(&ide)) {
  if (ide_) ide_->HoldOptionFileChanges();
}

OptionFileChanges::~OptionFileChanges() {
  if (!ide_) return;
  try {
    ide_->WriteOptionFileChanges();
  } catch (...) {
    // Only reached while another exception leaves the scope: that one goes on.
  }
}

void OptionFileChanges::Commit() {
  TJclBDSInstallation* ide = ide_;
  ide_ = nullptr;
  if (ide) ide->WriteOptionFileChanges();
}

}  // namespace quaystone
