// What a repair of the IDE's linker configuration came to.
#pragma once

enum class RepairOutcome { NotInstalled, Repaired, RepairFailed };
