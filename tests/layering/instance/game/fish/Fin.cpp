// SharedPool::Instance() named in a comment is not a call.
#include "game/fish/Fin.h"
int Fin() { return Pools::Instance()->Count(); }
int Gill() { return MaxInstances() + Instanced(); }
int Tail() { return Sound:: Instance ()->Volume(); }
