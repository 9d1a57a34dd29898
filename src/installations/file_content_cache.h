#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quaystone {

// What a parse made of a file's content, kept while the file holds the same
// content. The caller reads the file every time, which is cheap next to the
// parse and sees every change however fast it came; only changed content (or
// another file) is parsed again.
template <typename Parsed>
class FileContentCache {
 public:
  // parse(content) makes the value; an exception from it leaves the cache empty.
  template <typename Parse>
  const Parsed& Get(std::string_view file_name, std::string content, Parse parse) {
    if (!parsed_ || content != content_ || file_name != file_name_) {
      parsed_.reset();
      parsed_.emplace(parse(content));
      file_name_ = std::string(file_name);
      content_ = std::move(content);
    }
    return *parsed_;
  }

 private:
  std::string file_name_;
  std::string content_;
  std::optional<Parsed> parsed_;
};

}  // namespace quaystone
