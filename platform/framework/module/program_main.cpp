// The entry point of a program written on the framework (object library framework_main): the
// program defines its application object and no main of its own.
#include <afxwin.h>

int main(int argc, char** argv) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxWinMain(argc, argv);
}
