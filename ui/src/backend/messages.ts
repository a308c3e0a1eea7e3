// Sentences the backend client hands to the screens.
export const CANT_REACH = "Can't reach Verdane right now. Check the connection and try again.";
export const NOT_THE_LINK =
  "That doesn't look like the link from the email. Copy the whole link and paste it here.";
export const LINK_USED = "That link has already been used or has expired. Send yourself a fresh one.";
export const WORKSPACE_REFUSED = "We couldn't open that workspace.";
