#include "parking_taxi/All_Passengers.h"
