#include <frmManRecord.h>

int main() { return 0; }
