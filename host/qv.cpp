#include "host/qv.h"

#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <cstring>

#include "host/app.h"

void qvInit() { app::InitModule(); }

void qvReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool qvPrintSilenced = false;

void qvPrint(std::u16string_view text) {
    if (qvPrintSilenced) return;
    std::string line = ToUtf8(text);
    line.push_back('\n');
    fwrite(line.data(), 1, line.size(), stdout);
    fflush(stdout);
}

void (*qvQuitObserver)(int status) = nullptr;
void (*qvExitProcess)(int status) = std::_Exit;

void QuitProcess(int status) {
    if (void (*observer)(int) = qvQuitObserver) {
        qvQuitObserver = nullptr;  // once: an observer that stops again must not loop
        observer(status);
    }
    fflush(stdout);
    fflush(stderr);
    qvExitProcess(status);
    std::_Exit(status);  // a platform's exit that returned
}

void RuntimeErrorStop(std::u16string_view message) {
    String text = FromUtf8(kRuntimeErrorPrefix);
    text += message;
    qvPrint(text);
    qvPrint(u"");  // the call-stack text, empty in this program
    QuitProcess(-1);
}

void qvError(std::u16string_view message) {
    if (message.empty()) QuitProcess(0);
    // Messages are narrowed to bytes, as the error channel is byte text.
    std::string narrow = NarrowToBytes(message);
    RuntimeErrorStop(String(narrow.begin(), narrow.end()));
}
