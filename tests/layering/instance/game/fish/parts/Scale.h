#pragma once
inline int Scale() { return Config::Instance()->scale; }  // a call in a header of a subfolder
