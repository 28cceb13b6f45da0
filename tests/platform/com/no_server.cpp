// NoServer.dll: a module that is no COM server (it has no DllGetClassObject).
extern "C" __attribute__((visibility("default"))) int NoServerAnswer() { return 42; }
