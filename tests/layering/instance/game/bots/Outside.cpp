// Not deep code: the bots may use the published accessors.
int Outside() { return Manager::Instance()->count; }
