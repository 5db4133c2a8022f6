#pragma once

#include <QString>

// The part of a still's name that no other station and no earlier still of
// this run shares: "_", a token drawn once per run, "_" and a running
// number. Stations upload into one folder of the server, which replaces a
// file of the same name; a name by the clock alone made two stations that
// took a still in the same second share one picture.
QString UniqueStillSuffix();
