#pragma once

// Wildcard type marker: a type test against Dynamic succeeds for any object.
struct Dynamic {};
