#pragma once

#include <string>
#include <vector>

namespace quaystone {

class FolderNames;

// The file routines report no failure to the user: the installer goes on when
// a file cannot be copied or deleted, and the answers say only what happened.

// Deletes, as files, the entries that the flat listing of the mask path finds.
// Folders, and files marked read-only, stay (as Windows refuses to delete
// them); the others are still deleted. A link is judged by its own attributes
// and removed as a link, a link to a folder too, so its target is never
// touched.
void DeleteFiles(const std::string& path);
// The files that DeleteFiles (path) would delete now, in listing order.
std::vector<std::string> FilesDeletedBy(const std::string& path);
// DeleteFiles, with the mask matched against what names listed of the
// mask's folder (each folder listed once for many masks); a folder that
// names cannot list is listed as DeleteFiles lists it.
void DeleteFiles(const std::string& path, FolderNames& names);

// Copies the files that the flat listing of the mask path finds into
// dest_dir, creating it with its missing parents and replacing files of the
// same name (as CopySingleFile does). A file that cannot be copied is passed
// over. Raises an Error
// "Unable to create directory" when dest_dir is empty.
void CopyFiles(const std::string& path, const std::string& dest_dir);

// Creates the folder with every missing parent; answers whether it exists
// afterwards. An empty path raises "Unable to create directory".
bool ForceDirectories(const std::string& dir);

// Copies one file; when overwrite is false an existing new_file_name stays.
// When overwrite is true and new_file_name is a link (symbolic, or a file with
// other hard-linked names), the link is removed and a new file takes its
// place: a copy never writes into what a link points at.
void CopySingleFile(const std::string& existing_file_name, const std::string& new_file_name, bool overwrite);

// Removes dir with everything in it, read-only files included. A link, inside
// the tree or dir itself, is removed as a link: its target is left alone. When something
// cannot be removed the rest still goes, dir stays, and the answer is false;
// a dir that does not exist also answers false.
bool DeleteDirTree(const std::string& dir);

// Whether dir holds nothing but the folder sub_dir, given as dir, PathDelim
// and the sub-folder's name (compared ignoring case). A dir that does not
// exist is empty.
bool IsDirEmptyExcept(const std::string& dir, const std::string& sub_dir);

}  // namespace quaystone
