// run_program on Windows: CreateProcess with two pipes, each drained by its own thread.
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "tests/support/program_runner.h"

namespace {

// The argument written so that the C runtime's parsing of the command line gives it back
// unchanged: backslashes are literal except before a quote.
std::string quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    return argument;
  }
  std::string text = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    text += c;
  }
  text.append(2 * backslashes, '\\');
  return text + "\"";
}

bool names_variable(const char* entry, const std::string& name) {
  return _strnicmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=';
}

// This process's environment with the given variables set (names are not case-sensitive).
std::string environment_block(const std::vector<std::pair<std::string, std::string>>& extra) {
  std::string block;
  char* current = GetEnvironmentStringsA();
  for (const char* entry = current; *entry != '\0'; entry += std::strlen(entry) + 1) {
    bool replaced = false;
    for (const auto& variable : extra) {
      replaced = replaced || names_variable(entry, variable.first);
    }
    if (!replaced) {
      block.append(entry, std::strlen(entry) + 1);
    }
  }
  FreeEnvironmentStringsA(current);
  for (const auto& [name, value] : extra) {
    block += name + "=" + value;
    block += '\0';
  }
  block += '\0';
  return block;
}

void drain(HANDLE pipe, std::string* into) {
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    into->append(buffer, got);
  }
}

// What a text-mode read returns: the programs write their output in text mode, where each
// "\n" goes out as "\r\n".
std::string from_text_mode(const std::string& bytes) {
  std::string text;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    if (!(bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n')) {
      text += bytes[k];
    }
  }
  return text;
}

}  // namespace

ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& directory,
                          const std::vector<std::pair<std::string, std::string>>& environment,
                          int timeout_seconds) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE out_read = nullptr;
  HANDLE out_write = nullptr;
  HANDLE err_read = nullptr;
  HANDLE err_write = nullptr;
  if (!CreatePipe(&out_read, &out_write, &inherited, 0) ||
      !CreatePipe(&err_read, &err_write, &inherited, 0)) {
    throw std::runtime_error("CreatePipe failed");
  }
  SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
  // Standard input at its end from the start, as a closed one is on POSIX systems.
  HANDLE in = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                          OPEN_EXISTING, 0, nullptr);

  const std::string application = std::filesystem::absolute(program).make_preferred().string();
  std::string command_line = quoted(application);
  for (const auto& argument : arguments) {
    command_line += " " + quoted(argument);
  }
  std::string block = environment_block(environment);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  PROCESS_INFORMATION process{};
  // Under wine on a busy machine a start now and then fails for want of a resource of wine's own
  // server and succeeds a moment later; a program that cannot start fails every attempt alike.
  BOOL started = FALSE;
  DWORD start_error = 0;
  for (int attempt = 1; attempt <= 5 && !started; ++attempt) {
    started = CreateProcessA(application.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                             block.data(), directory.c_str(), &startup, &process);
    if (!started) {
      start_error = GetLastError();
      Sleep(static_cast<DWORD>(200 * attempt));
    }
  }
  CloseHandle(out_write);
  CloseHandle(err_write);
  CloseHandle(in);
  if (!started) {
    CloseHandle(out_read);
    CloseHandle(err_read);
    throw std::runtime_error("CreateProcess failed for " + application + " (error " +
                             std::to_string(start_error) + ")");
  }

  ProgramResult result{-1, false, {}, {}};
  std::string output;
  std::string errors;
  std::thread out_reader(drain, out_read, &output);
  std::thread err_reader(drain, err_read, &errors);
  if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeout_seconds) * 1000) ==
      WAIT_TIMEOUT) {
    result.timed_out = true;
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  out_reader.join();
  err_reader.join();
  CloseHandle(out_read);
  CloseHandle(err_read);
  DWORD code = 0;
  // Codes from 0xC0000000 on are unhandled exceptions (an access violation, say), not exits.
  if (!result.timed_out && GetExitCodeProcess(process.hProcess, &code) && code < 0xC0000000) {
    result.exit_status = static_cast<int>(code);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  result.output = from_text_mode(output);
  result.errors = from_text_mode(errors);
  return result;
}
