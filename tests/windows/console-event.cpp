// Sends a console event to the one running process of a program, as Windows' console
// does: a thread of that process started at CtrlRoutine with the event, where the
// process's handlers run. Wine 8.0 reaches those handlers with Ctrl+C only (its SIGINT):
// its server refuses any other event, so GenerateConsoleCtrlEvent fails on
// CTRL_BREAK_EVENT, and nothing in it ever sends CTRL_CLOSE_EVENT.
//   console-event.exe break|close <program.exe>
//   console-event.exe probe      what GenerateConsoleCtrlEvent does here with each event
#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <memory>

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const
    {
        if (handle && handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The id of the one process running that program; 0 when none is or several are.
DWORD OnlyProcess(const wchar_t* program)
{
    const Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (snapshot.get() == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    int count = 0;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (_wcsicmp(entry.szExeFile, program) == 0) {
            found = entry.th32ProcessID;
            ++count;
        }
    }
    if (count != 1)
        std::fwprintf(stderr, L"console-event: %d processes of %ls\n", count, program);
    return count == 1 ? found : 0;
}

// What GenerateConsoleCtrlEvent does with an event for a child in a process group of its
// own, on this program's console.
void Probe(DWORD event, const char* name)
{
    wchar_t command[] = L"cmd.exe /c ping -n 30 127.0.0.1 >nul";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr, nullptr,
                        &startup, &child)) {
        std::printf("%s: no child (%lu)\n", name, GetLastError());
        return;
    }
    const Handle process(child.hProcess);
    const Handle thread(child.hThread);
    const BOOL sent = GenerateConsoleCtrlEvent(event, child.dwProcessId);
    const DWORD error = sent ? 0 : GetLastError();
    const bool ended = WaitForSingleObject(process.get(), 3000) == WAIT_OBJECT_0;
    std::printf("GenerateConsoleCtrlEvent(%s): %s, error %lu, child %s\n", name, sent ? "sent" : "failed", error,
                ended ? "ended" : "still running");
    TerminateProcess(process.get(), 1);
}

int Probe()
{
    FreeConsole();
    std::printf("AllocConsole: %s\n", AllocConsole() ? "made" : "failed");
    Probe(CTRL_C_EVENT, "CTRL_C_EVENT");
    Probe(CTRL_BREAK_EVENT, "CTRL_BREAK_EVENT");
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 2 && std::wcscmp(argv[1], L"probe") == 0)
        return Probe();
    if (argc != 3 || (std::wcscmp(argv[1], L"break") != 0 && std::wcscmp(argv[1], L"close") != 0)) {
        std::fwprintf(stderr, L"usage: console-event.exe break|close <program.exe> | probe\n");
        return 2;
    }
    const DWORD event = std::wcscmp(argv[1], L"break") == 0 ? CTRL_BREAK_EVENT : CTRL_CLOSE_EVENT;
    const DWORD id = OnlyProcess(argv[2]);
    if (id == 0)
        return 1;
    const Handle process(OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION
                                         | PROCESS_VM_WRITE | PROCESS_VM_READ,
                                     FALSE, id));
    // System libraries sit at the same address in every process of a session.
    const auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernelbase.dll"), "CtrlRoutine")));
    if (!process || !routine) {
        std::fwprintf(stderr, L"console-event: cannot reach process %lu (%lu)\n", id, GetLastError());
        return 1;
    }
    const Handle thread(CreateRemoteThread(process.get(), nullptr, 0, routine,
                                           reinterpret_cast<void*>(static_cast<ULONG_PTR>(event)), 0, nullptr));
    if (!thread) {
        std::fwprintf(stderr, L"console-event: no thread in process %lu (%lu)\n", id, GetLastError());
        return 1;
    }
    return 0;
}
