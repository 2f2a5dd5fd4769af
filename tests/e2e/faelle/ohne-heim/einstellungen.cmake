# Weder USERPROFILE noch HOME: das Plug-in weiss nicht, wohin.
set(ohne_heim TRUE)
