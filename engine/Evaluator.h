#pragma once

namespace se {

/// The known values of a request's `scripttype`.
enum ScriptType : int { kVbaFormula = 0, kPythonScript = 1 };

}  // namespace se
