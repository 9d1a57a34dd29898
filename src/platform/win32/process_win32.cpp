#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "base/text.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/process_output_lines.h"
#include "platform/win32/windows_api.h"
#include "platform/windows_command_line.h"

namespace quaystone {
namespace {

// A start is tried again after these errors, which may pass: the system short
// of memory or resources for a moment, the program's file held open by a
// scanner, or a start that failed inside the system (Wine reports so a new
// process that ended while it started, now and then on a loaded machine).
constexpr int kStartAttempts = 3;
constexpr DWORD kStartRetryPauseMs = 100;

bool StartMayPass(DWORD error) {
  switch (error) {
    case ERROR_INTERNAL_ERROR:
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_COMMITMENT_LIMIT:
    case ERROR_SHARING_VIOLATION:
      return true;
    default:
      return false;
  }
}

ProcessResult NotStarted(const std::string& program, const std::string& reason) {
  ProcessResult result;
  result.message = "Cannot start " + program + ": " + reason;
  return result;
}

std::wstring CommandLineOf(const ProcessCommand& command) {
  if (!command.windows_command_line.empty()) return win32::Widen(command.windows_command_line);
  std::string line = QuoteWindowsProgramName(command.program);
  for (const std::string& argument : command.arguments) line += " " + QuoteWindowsArgument(argument);
  return win32::Widen(line);
}

// The program's full path when it is named with a folder, so that a command
// line with blanks in an unquoted program path still starts the right file;
// empty for a bare name, which CreateProcessW looks up itself.
std::wstring ApplicationNameOf(const std::string& program) {
  if (program.find_first_of("\\/:") == std::string::npos) return {};
  std::wstring path = win32::FilePath(program);
  if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    path += L".exe";
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
  }
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  full.resize(::GetFullPathNameW(path.c_str(), size, full.data(), nullptr));
  return full;
}

// The environment block for CREATE_UNICODE_ENVIRONMENT, sorted by name
// without regard to case as Windows keeps it; empty to inherit this process's.
std::wstring EnvironmentBlockOf(const ProcessCommand& command) {
  if (command.inherit_environment && command.environment.empty()) return {};
  struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const { return CompareText(a, b) < 0; }
  };
  std::map<std::string, std::string, NoCase> variables;
  if (command.inherit_environment) {
    wchar_t* strings = ::GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; entry && *entry; entry += std::wcslen(entry) + 1) {
      const std::string text = win32::Narrow(entry);
      // Names such as "=C:" (the current folder of a drive) start with '='.
      const std::size_t equals = text.find('=', 1);
      if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    ::FreeEnvironmentStringsW(strings);
  }
  for (const auto& [name, value] : command.environment) variables[name] = value;
  std::wstring block;
  for (const auto& [name, value] : variables) block += win32::Widen(name + "=" + value) + L'\0';
  block += L'\0';
  return block;
}

// The chunks that the reading threads have received, handed to the calling
// thread, which alone runs the line callback.
class OutputQueue {
 public:
  struct Chunk {
    std::size_t stream;
    std::string bytes;
    bool closed;
  };

  void Push(Chunk chunk) {
    {
      std::lock_guard lock(mutex_);
      chunks_.push_back(std::move(chunk));
    }
    ready_.notify_one();
  }

  Chunk Pop() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !chunks_.empty(); });
    Chunk chunk = std::move(chunks_.front());
    chunks_.pop_front();
    return chunk;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Chunk> chunks_;
};

// A thread that reads one pipe to its end. A Windows thread rather than a
// std::thread, so that a blocked read can be cancelled through its handle.
class PipeReader {
 public:
  PipeReader(HANDLE pipe, std::size_t stream, OutputQueue& queue)
      : pipe_(pipe), stream_(stream), queue_(queue) {
    thread_ = win32::Handle(::CreateThread(nullptr, 0, &PipeReader::Run, this, 0, nullptr));
    if (!thread_.valid()) Run(this);  // read here, before any output is handed out
  }
  ~PipeReader() { Join(); }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  void Cancel() {
    if (thread_.valid()) ::CancelSynchronousIo(thread_.get());
  }
  void Join() {
    if (thread_.valid()) ::WaitForSingleObject(thread_.get(), INFINITE);
    thread_.Close();
  }

 private:
  static DWORD WINAPI Run(void* self) {
    auto& reader = *static_cast<PipeReader*>(self);
    char buffer[65536];
    DWORD count = 0;
    while (::ReadFile(reader.pipe_, buffer, sizeof buffer, &count, nullptr) && count > 0) {
      reader.queue_.Push({reader.stream_, std::string(buffer, count), false});
    }
    reader.queue_.Push({reader.stream_, {}, true});
    return 0;
  }

  HANDLE pipe_;
  std::size_t stream_;
  OutputQueue& queue_;
  win32::Handle thread_;
};

bool OpenPipe(win32::Handle& read_end, win32::Handle& write_end) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_handle = nullptr;
  HANDLE write_handle = nullptr;
  if (!::CreatePipe(&read_handle, &write_handle, &inheritable, 0)) return false;
  read_end = win32::Handle(read_handle);
  write_end = win32::Handle(write_handle);
  // Only the child's end is inherited.
  return ::SetHandleInformation(read_handle, HANDLE_FLAG_INHERIT, 0) != 0;
}

// Hands the child exactly its three standard handles, so that a child started
// at the same time from another thread does not keep these pipes open.
class InheritedHandles {
 public:
  explicit InheritedHandles(std::initializer_list<HANDLE> handles) : handles_(handles) {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    if (!::InitializeProcThreadAttributeList(list_, 1, 0, &size)) {
      list_ = nullptr;
      return;
    }
    if (!::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                     handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
      ::DeleteProcThreadAttributeList(list_);
      list_ = nullptr;
    }
  }
  ~InheritedHandles() {
    if (list_) ::DeleteProcThreadAttributeList(list_);
  }
  InheritedHandles(const InheritedHandles&) = delete;
  InheritedHandles& operator=(const InheritedHandles&) = delete;
  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

 private:
  std::vector<HANDLE> handles_;
  std::vector<char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

}  // namespace

ProcessResult RunProcess(const ProcessCommand& command, const ProcessLineCallback& on_line) {
  const std::string& program = command.program;
  if (program.empty() && command.windows_command_line.empty()) return NotStarted("\"\"", "no program named");
  const std::string shown = program.empty() ? command.windows_command_line : program;
  if (!command.working_folder.empty() && !DirectoryExists(command.working_folder)) {
    return NotStarted(shown, "the working folder " + command.working_folder + " does not exist");
  }

  win32::Handle out_read, out_write, err_read, err_write;
  if (!OpenPipe(out_read, out_write) || !OpenPipe(err_read, err_write)) {
    return NotStarted(shown, "no pipe: " + win32::ErrorMessage(::GetLastError()));
  }
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  win32::Handle input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                    OPEN_EXISTING, 0, nullptr));
  if (!input.valid()) return NotStarted(shown, "no input: " + win32::ErrorMessage(::GetLastError()));

  InheritedHandles inherited{input.get(), out_write.get(), err_write.get()};
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = input.get();
  startup.StartupInfo.hStdOutput = out_write.get();
  startup.StartupInfo.hStdError = err_write.get();
  startup.lpAttributeList = inherited.get();

  const std::wstring application = ApplicationNameOf(program);
  const std::wstring whole_command_line = CommandLineOf(command);
  std::wstring environment = EnvironmentBlockOf(command);
  const std::wstring folder =
      command.working_folder.empty() ? std::wstring() : win32::FilePath(command.working_folder);
  DWORD flags = CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW;
  if (inherited.get()) flags |= EXTENDED_STARTUPINFO_PRESENT;

  PROCESS_INFORMATION started{};
  for (int attempt = 1;; ++attempt) {
    // The call may change the command line it is given: each attempt gets it whole.
    std::wstring command_line = whole_command_line;
    if (::CreateProcessW(application.empty() ? nullptr : application.c_str(), command_line.data(), nullptr,
                         nullptr, TRUE, flags, environment.empty() ? nullptr : environment.data(),
                         folder.empty() ? nullptr : folder.c_str(), &startup.StartupInfo, &started)) {
      break;
    }
    const DWORD error = ::GetLastError();
    if (attempt == kStartAttempts || !StartMayPass(error))
      return NotStarted(shown, win32::ErrorMessage(error));
    ::Sleep(kStartRetryPauseMs);
  }
  win32::Handle process(started.hProcess);
  win32::Handle(started.hThread).Close();
  out_write.Close();
  err_write.Close();
  input.Close();

  OutputQueue queue;
  PipeReader out_reader(out_read.get(), 0, queue);
  PipeReader err_reader(err_read.get(), 1, queue);
  ProcessOutputLines splitters[2] = {ProcessOutputLines(ProcessStream::StandardOutput, on_line),
                                     ProcessOutputLines(ProcessStream::StandardError, on_line)};
  try {
    for (int open_streams = 2; open_streams > 0;) {
      OutputQueue::Chunk chunk = queue.Pop();
      if (chunk.closed) {
        splitters[chunk.stream].Finish();
        --open_streams;
      } else {
        splitters[chunk.stream].Add(chunk.bytes);
      }
    }
  } catch (...) {
    ::TerminateProcess(process.get(), 1);
    ::WaitForSingleObject(process.get(), INFINITE);
    // A grandchild may still hold the pipes: stop the blocked reads.
    out_reader.Cancel();
    err_reader.Cancel();
    throw;
  }
  out_reader.Join();
  err_reader.Join();

  ProcessResult result;
  result.started = true;
  DWORD exit_code = 0;
  if (::WaitForSingleObject(process.get(), INFINITE) == WAIT_OBJECT_0 &&
      ::GetExitCodeProcess(process.get(), &exit_code)) {
    result.exit_code = static_cast<int>(exit_code);
  } else {
    result.message = shown + " could not be waited for: " + win32::ErrorMessage(::GetLastError());
  }
  return result;
}

}  // namespace quaystone
